/*
 * Registers the temporary home environment during static initialisation, before any test runs;
 * googletest owns it.
 */
#include "../support/temp_home_environment.hpp"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new kolo::test::TempHomeEnvironment("home"));

}  // namespace
