#pragma once
// The window class of the tutorial window (form TUTOR): the base window, nothing added. The
// tutorial steps fill its content themselves.

#include "ui/BaseUIController.h"

namespace rw::ui {

class TutorUIController : public BaseUIController {};

} // namespace rw::ui
