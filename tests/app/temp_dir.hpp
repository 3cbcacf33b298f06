#pragma once
#include "support/temp_dir.hpp"

namespace app_test {
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;
}  // namespace app_test
