#pragma once
#include "support/temp_dir.hpp"

namespace platform_test {
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;
}  // namespace platform_test
