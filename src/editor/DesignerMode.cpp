/*
 * Keeps one process-wide flag, off until setEnabled() switches it on.
 */
#include "editor/DesignerMode.h"

namespace {

bool enabled = false;

}  // namespace

void DesignerMode::setEnabled(bool on) {
    enabled = on;
}

bool DesignerMode::isEnabled() {
    return enabled;
}
