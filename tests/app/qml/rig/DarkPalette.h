#pragma once

#include <QPalette>

namespace korv::test {

// A dark desktop's palette, as a dark Fusion theme gives it.
QPalette darkPalette();

}  // namespace korv::test
