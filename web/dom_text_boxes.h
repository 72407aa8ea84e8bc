#pragma once
// The window's eleven text boxes as the page shows them: <input> elements found by the
// control's name as their id. Texts pass as UTF-16 code units, unpaired surrogates included,
// so a box gives back exactly what it holds.

#include <array>
#include <string>

#include "ui/text_boxes.h"

namespace veltrane::web {

class DomTextBoxes : public ui::TextBoxes {
public:
    DomTextBoxes();
    ui::TextBox& textBox(ui::Box box) override;

private:
    struct DomTextBox : ui::TextBox {
        std::string id;  // the control's name
        ui::Status readText(std::u16string& text) override;
        ui::Status writeText(std::u16string_view text) override;
    };
    std::array<DomTextBox, ui::kBoxCount> boxes_;
};

}  // namespace veltrane::web
