// The window's description against the layout rules it must keep.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/quantities.h"
#include "ui/input_boxes.h"
#include "ui/window_description.h"

namespace veltrane::ui {
namespace {

TEST(WindowDescription, ControlsInCreationOrderUnderPicture1) {
    const auto all = form1Description();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kControlCount + 1));
    std::set<int> tabIndexes;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].number, static_cast<int>(i));
        if (i == 0) continue;
        EXPECT_EQ(all[i].parent, i == 1 ? 0 : 1) << all[i].name;
        tabIndexes.insert(all[i].tabIndex);
    }
    EXPECT_EQ(tabIndexes.size(), static_cast<std::size_t>(kControlCount));
    EXPECT_EQ(*tabIndexes.begin(), 0);
    EXPECT_EQ(*tabIndexes.rbegin(), kControlCount - 1);
}

TEST(WindowDescription, ChildrenDoNotOverlapAndStayOnThePhotograph) {
    const auto all = form1Description().subspan(2);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_LE(all[i].left + all[i].width, 8775) << all[i].name;
        EXPECT_LE(all[i].top + all[i].height, 6135) << all[i].name;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const bool apart = all[i].left + all[i].width <= all[j].left || all[j].left + all[j].width <= all[i].left ||
                               all[i].top + all[i].height <= all[j].top || all[j].top + all[j].height <= all[i].top;
            EXPECT_TRUE(apart) << all[i].name << " overlaps " << all[j].name;
        }
    }
}

TEST(WindowDescription, CaptionsAndTitle) {
    EXPECT_EQ(form1Window().caption, "堆石棱体排水土石坝Veltrane程序");
    EXPECT_EQ(findControl("Label11")->caption, std::string(form1Window().caption) + " ");
    EXPECT_EQ(findControl("Label11")->ownFont->face, "宋体");
    EXPECT_EQ(findControl("Label11")->alignment, Alignment::Left);
    EXPECT_EQ(findControl("Label7")->alignment, Alignment::Centre);
    EXPECT_EQ(findControl("Command1")->caption, "计算");
    EXPECT_EQ(labelOf(Box::Text9).caption, "k*10^(-8) m/s");
    // Q is the discharge of the whole dam (already multiplied by its length L), and b the
    // crest width that lies between the two faces in the seepage length Lb.
    EXPECT_EQ(labelOf(Box::Text10).caption, "渗流量 Q 10^(-8)m^3/s");
    EXPECT_EQ(labelOf(Box::Text8).caption, "坝顶宽度b");
}

// Every text box of the description is a Box and back, and nothing else is one.
TEST(WindowDescription, BoxesAreTheTextBoxesOfTheDescription) {
    std::set<Box> found;
    for (const ControlDescription& control : form1Description()) {
        const std::optional<Box> box = boxOf(control);
        ASSERT_EQ(box.has_value(), control.kind == ControlKind::TextBox) << control.name;
        if (!box) continue;
        found.insert(*box);
        EXPECT_EQ(&controlOf(*box), &control) << control.name;
        EXPECT_EQ(boxName(*box), control.name);
    }
    EXPECT_EQ(found.size(), kBoxCount);
}

// Each quantity is typed into the box whose label names it as the sheet and the batch's help
// do: its Chinese name and symbol ("上游水深H1"), or for the permeability its symbol and unit
// ("k*10^(-8) m/s").
TEST(WindowDescription, EachQuantitysBoxIsLabelledWithItsNameAndSymbol) {
    for (std::size_t i = 0; i < core::kInputQuantities.size(); ++i) {
        const core::InputQuantity& quantity = core::kInputQuantities[i];
        const std::string symbol(quantity.symbol);
        const std::string_view caption = labelOf(kInputBoxes[i]).caption;
        EXPECT_TRUE(caption == std::string(quantity.name) + symbol || caption.starts_with(symbol + "*"))
            << symbol << ": " << caption;
    }
}

TEST(WindowDescription, TwipsToPixels) {
    EXPECT_EQ(twipsToPixels(10530), 702);
    EXPECT_EQ(twipsToPixels(7455), 497);
    EXPECT_EQ(twipsToPixels(975, 144.0), 98);  // 150 %
}

}  // namespace
}  // namespace veltrane::ui
