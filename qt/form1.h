#pragma once
// Form1, the main window, built from the window description: Picture1 with the photograph and,
// on it, the labels, the eleven text boxes and Command1. Each widget's objectName is its
// control's name. The window owns its numbers; a click of Command1 runs the calculate command
// on them and on the real text boxes, which shows its own errors. Nothing else the window does
// runs code of ours.

#include <QWidget>
#include <vector>

#include "core/discharge.h"
#include "qt/line_edit_text_boxes.h"
#include "ui/window_description.h"

namespace veltrane::qt {

class Form1 final : public QWidget {
public:
    explicit Form1(QWidget* parent = nullptr);

private:
    // The controls in creation order, indexed by their number (0: the window itself).
    std::vector<QWidget*> buildControls();
    QWidget* createControl(const ui::ControlDescription& control, QWidget* parent);

    core::Form1Fields fields_;
    LineEditTextBoxes textBoxes_{*this};
};

}  // namespace veltrane::qt
