#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo::i18n {

/// Which plural form of a message a count takes in one language: the "Plural-Forms"
/// line of a catalogue's header, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);".
/// The formula is the C expression gettext's catalogues carry: n, whole numbers, ( ),
/// ! * / % + - < > <= >= == != && || and ?:, computed on unsigned 64-bit numbers as
/// gettext does (a division by zero gives 0 here instead of a crash).
class PluralRule {
 public:
  /// English's rule: "nplurals=2; plural=(n != 1);".
  PluralRule();

  /// Reads a "Plural-Forms" value; nullopt with `error` set to one line when it is not
  /// "nplurals=N; plural=EXPR;" with N from 1 to 16 and EXPR as above (nested at most 32
  /// deep).
  static std::optional<PluralRule> Parse(std::string_view text, std::string& error);

  int count() const { return _count; }

  /// The form for `n`, from 0 to count() - 1 (a formula's answer past the count reads as 0, as in
  /// gettext).
  int FormFor(std::uint64_t n) const;

  static constexpr int kMaxForms = 16;
  static constexpr int kMaxDepth = 32;

  /// One step of the formula, kept in the order it is computed (operands before their
  /// operator), so computing it needs neither recursion nor allocation.
  struct Step {
    enum class Op : std::uint8_t {
      N,
      Number,
      Not,
      Mul,
      Div,
      Mod,
      Add,
      Sub,
      Less,
      Greater,
      LessEq,
      GreaterEq,
      Eq,
      NotEq,
      And,
      Or,
      Choose
    };
    Op op = Op::Number;
    std::uint64_t value = 0;
  };

 private:
  int _count = 2;
  std::vector<Step> _steps;
};

}  // namespace kolo::i18n
