/*
 * Parses a "Plural-Forms" value into a form count and a list of steps, and runs those steps to
 * pick the form for a number. FormulaReader is a recursive descent parser that emits each operator
 * after its operands, so FormFor needs only one pass and a small stack of values. Parse measures
 * the stack that the steps need and refuses a formula that would not fit; FormFor depends on that
 * and indexes its array unchecked. Values are unsigned 64-bit numbers throughout, with 0 as false
 * and 1 as the result of a true comparison.
 */
#include "i18n/plural_rule.hpp"

#include <array>
#include <cctype>

namespace kolo::i18n {
namespace {

using Op = PluralRule::Step::Op;

// The size of FormFor's stack and the limit Parse enforces; the two must stay the same number.
constexpr std::size_t kMaxStack = 64;

/// Reads the formula into steps in the order they are computed, by the precedence of C.
class FormulaReader {
 public:
  explicit FormulaReader(std::string_view text) : _text(text) {}

  // Appends to `steps`, and may leave some there on failure. A helper that fails without setting
  // _error has met a plain syntax error, which gets the general message here.
  bool Read(std::vector<PluralRule::Step>& steps, std::string& error) {
    _steps = &steps;
    if (!Choice(0) || !_error.empty()) {
      error = _error.empty() ? "the plural formula is not an expression" : _error;
      return false;
    }
    Skip();
    // Choice stops at the first thing it cannot use, so the second operand of "n 1" or a spare ")"
    // is caught here.
    if (_at != _text.size()) {
      error = "the plural formula has more after its end";
      return false;
    }
    return true;
  }

 private:
  void Skip() {
    while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at])))
      ++_at;
  }

  /// Takes `token` when it comes next (and not as the start of a longer operator).
  bool Take(std::string_view token) {
    Skip();
    if (_text.substr(_at, token.size()) != token) return false;
    const char after = _at + token.size() < _text.size() ? _text[_at + token.size()] : '\0';
    if (token.size() == 1 && (token == "<" || token == ">" || token == "!") && after == '=')
      return false;
    _at += token.size();
    return true;
  }

  void Emit(Op op, std::uint64_t value = 0) { _steps->push_back({op, value}); }

  // Emits condition, yes, no, Choose, so both branches are computed whatever the condition. The
  // last part is read by Choice again, which groups chains to the right; each link of a chain
  // counts towards kMaxDepth.
  bool Choice(int depth) {
    if (depth > PluralRule::kMaxDepth) {
      _error = "the plural formula is nested too deep";
      return false;
    }
    if (!Binary(0, depth)) return false;
    if (!Take("?")) return true;
    if (!Choice(depth + 1) || !Take(":") || !Choice(depth + 1)) return false;
    Emit(Op::Choose);
    return true;
  }

  // The binary operators, loosest first; each level reads the next tighter one.
  bool Binary(int level, int depth) {
    struct Level {
      std::array<std::string_view, 4> tokens;
      std::array<Op, 4> ops;
    };
    static const std::array<Level, 6> kLevels{{
        {{"||"}, {Op::Or}},
        {{"&&"}, {Op::And}},
        {{"==", "!="}, {Op::Eq, Op::NotEq}},
        {{"<=", ">=", "<", ">"}, {Op::LessEq, Op::GreaterEq, Op::Less, Op::Greater}},
        {{"+", "-"}, {Op::Add, Op::Sub}},
        {{"*", "/", "%"}, {Op::Mul, Op::Div, Op::Mod}},
    }};
    if (level == static_cast<int>(kLevels.size())) return Unary(depth);
    if (!Binary(level + 1, depth)) return false;
    // The loop groups operators of one level to the left: "n-1-1" becomes n 1 - 1 -, that is
    // (n-1)-1.
    for (;;) {
      const Level& l = kLevels[level];
      int found = -1;
      for (int i = 0; i < 4 && found < 0; ++i) {
        // Unused places in a level hold empty tokens, which Take would accept anywhere, so they
        // are skipped.
        if (!l.tokens[i].empty() && Take(l.tokens[i])) found = i;
      }
      if (found < 0) return true;
      if (!Binary(level + 1, depth)) return false;
      Emit(l.ops[found]);
    }
  }

  bool Unary(int depth) {
    if (Take("!")) {
      // Checked here too, as a run of `!` recurses without passing through Choice.
      if (depth > PluralRule::kMaxDepth) {
        _error = "the plural formula is nested too deep";
        return false;
      }
      if (!Unary(depth + 1)) return false;
      Emit(Op::Not);
      return true;
    }
    return Primary(depth);
  }

  bool Primary(int depth) {
    Skip();
    if (Take("(")) return Choice(depth + 1) && Take(")");
    if (_at < _text.size() && _text[_at] == 'n') {
      ++_at;
      Emit(Op::N);
      return true;
    }
    std::uint64_t value = 0;
    const std::size_t start = _at;
    while (_at < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_at]))) {
      // Tested before each further digit, so the largest number accepted is 10000000009, which
      // fits easily in 64 bits.
      if (value > 1'000'000'000) {
        _error = "the plural formula has a number too large";
        return false;
      }
      value = value * 10 + static_cast<std::uint64_t>(_text[_at] - '0');
      ++_at;
    }
    if (_at == start) return false;
    Emit(Op::Number, value);
    return true;
  }

  std::string_view _text;
  std::size_t _at = 0;
  std::vector<PluralRule::Step>* _steps = nullptr;
  std::string _error;
};

/// The deepest the stack of values grows while computing `steps`, or 0 when they do not
/// leave exactly one value.
std::size_t StackNeeded(const std::vector<PluralRule::Step>& steps) {
  // Every step pops its operands and pushes one result. For "n%10==1 && n%100!=11 ? 0 : 1" the
  // depth peaks at 3 and ends at 1, so the answer is 3.
  std::size_t depth = 0;
  std::size_t most = 0;
  for (const PluralRule::Step& step : steps) {
    const std::size_t takes = step.op == Op::N || step.op == Op::Number ? 0
                              : step.op == Op::Not                      ? 1
                              : step.op == Op::Choose                   ? 3
                                                                        : 2;
    if (depth < takes) return 0;
    depth = depth - takes + 1;
    most = std::max(most, depth);
  }
  return depth == 1 ? most : 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

/// The value of `key=VALUE;` in `text`, trimmed; nullopt when absent.
std::optional<std::string_view> Field(std::string_view text, std::string_view key) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    const std::string_view part = Trim(text.substr(at, end - at));
    const std::size_t eq = part.find('=');
    // Only the first `=` splits, so the formula may hold its own: "plural=n != 1" gives "n != 1".
    // The whole key is compared, so "plural" does not match "nplurals".
    if (eq != std::string_view::npos && Trim(part.substr(0, eq)) == key)
      return Trim(part.substr(eq + 1));
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

// The steps of n != 1: they compute 0 for n = 1 and 1 for every other n, 0 included.
PluralRule::PluralRule() : _steps{{Op::N, 0}, {Op::Number, 1}, {Op::NotEq, 0}} {}

std::optional<PluralRule> PluralRule::Parse(std::string_view text, std::string& error) {
  const std::optional<std::string_view> count = Field(text, "nplurals");
  const std::optional<std::string_view> formula = Field(text, "plural");
  if (!count || !formula) {
    error = "the plural forms are not \"nplurals=N; plural=EXPR;\"";
    return std::nullopt;
  }
  PluralRule rule;
  rule._count = 0;
  for (const char c : *count) {
    // Stops before further digits could overflow the count. The value past kMaxForms, set for a
    // non-digit as well, makes the range test below fail.
    if (!std::isdigit(static_cast<unsigned char>(c)) || rule._count > kMaxForms) {
      rule._count = kMaxForms + 1;
      break;
    }
    rule._count = rule._count * 10 + (c - '0');
  }
  if (count->empty() || rule._count < 1 || rule._count > kMaxForms) {
    error = "nplurals is not a number from 1 to " + std::to_string(kMaxForms);
    return std::nullopt;
  }
  // The rule was built with the default steps and Read appends, so they must go first.
  rule._steps.clear();
  if (!FormulaReader(*formula).Read(rule._steps, error)) return std::nullopt;
  const std::size_t stack = StackNeeded(rule._steps);
  if (stack == 0 || stack > kMaxStack) {
    error = "the plural formula is too long";
    return std::nullopt;
  }
  return rule;
}

int PluralRule::FormFor(std::uint64_t n) const {
  std::array<std::uint64_t, kMaxStack> stack{};
  std::size_t depth = 0;
  for (const Step& step : _steps) {
    switch (step.op) {
      case Op::N:
        stack[depth++] = n;
        continue;
      case Op::Number:
        stack[depth++] = step.value;
        continue;
      case Op::Not:
        stack[depth - 1] = stack[depth - 1] == 0 ? 1 : 0;
        continue;
      case Op::Choose: {
        // Popped in reverse order of pushing: condition 1, yes 0, no 2 leaves 0 in the condition's
        // place.
        const std::uint64_t no = stack[--depth];
        const std::uint64_t yes = stack[--depth];
        stack[depth - 1] = stack[depth - 1] != 0 ? yes : no;
        continue;
      }
      default:
        break;
    }
    // Only steps with two operands get here, as the cases above continue with the next step. The
    // right operand is on top; the result overwrites the left one.
    const std::uint64_t b = stack[--depth];
    std::uint64_t& a = stack[depth - 1];
    switch (step.op) {
      case Op::Mul:
        a = a * b;
        break;
      case Op::Div:
        // A zero divisor gives 0, here and in Mod, instead of undefined behaviour.
        a = b == 0 ? 0 : a / b;
        break;
      case Op::Mod:
        a = b == 0 ? 0 : a % b;
        break;
      case Op::Add:
        a = a + b;
        break;
      case Op::Sub:
        // Unsigned, so 0 - 1 wraps to the largest 64-bit value and compares as greater than any
        // small number.
        a = a - b;
        break;
      case Op::Less:
        a = a < b;
        break;
      case Op::Greater:
        a = a > b;
        break;
      case Op::LessEq:
        a = a <= b;
        break;
      case Op::GreaterEq:
        a = a >= b;
        break;
      case Op::Eq:
        a = a == b;
        break;
      case Op::NotEq:
        a = a != b;
        break;
      case Op::And:
        // Both sides are already computed, so nothing is short-circuited; steps have no side
        // effects, so the result is the same.
        a = a != 0 && b != 0;
        break;
      case Op::Or:
        a = a != 0 || b != 0;
        break;
      default:
        break;
    }
  }
  // The range is tested in 64 bits before narrowing to int: with two forms, 4294967297 gives form
  // 0, where narrowing first could make it 1.
  const std::uint64_t form = depth == 1 ? stack[0] : 0;
  // As gettext does with a formula that answers past its own count.
  return form < static_cast<std::uint64_t>(_count) ? static_cast<int>(form) : 0;
}

}  // namespace kolo::i18n
