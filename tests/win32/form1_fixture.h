#pragma once
// Form1 built and shown in the test's own process, where its real controls can be read and
// its modal boxes answered from another thread of the test.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/windows/resource_ids.h"
#include "tests/win32/window_probe.h"
#include "ui/window_description.h"
#include "win32/com_apartment.h"
#include "win32/form1.h"

namespace veltrane::win32::testing {

// A Form1 of an earlier test, destroyed, left its quit message on this thread, which would
// end a message box at once.
inline void dropQuitOfEarlierWindows() {
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
}

inline const Form1Resources kResources{VELTRANE_PHOTOGRAPH, VELTRANE_ICON_GROUP, VELTRANE_SHEET_OPTIONS};

class Form1Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        apartment_ = std::make_unique<ComApartment>();
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }
    static void TearDownTestSuite() { apartment_.reset(); }

    void SetUp() override {
        StartFailure failure;
        form_ = Form1::create(GetModuleHandleW(nullptr), kResources, failure);
        ASSERT_TRUE(form_) << startFailureMessage(failure);
        form_->show(SW_SHOWNORMAL);
        // Shown, and nothing of the window or its photograph left to paint.
        ASSERT_TRUE(waitUntil([&] {
            return IsWindowVisible(form_->window()) && !GetUpdateRect(form_->window(), nullptr, FALSE) &&
                   !GetUpdateRect(control("Picture1"), nullptr, FALSE);
        }));
    }

    HWND control(std::string_view name) const {
        const ui::ControlDescription& control = *ui::findControl(name);
        HWND parent = control.parent == 0 ? form_->window() : GetDlgItem(form_->window(), 1);
        return GetDlgItem(parent, control.number);
    }

    static HFONT fontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

    static inline std::unique_ptr<ComApartment> apartment_;
    std::unique_ptr<Form1> form_;
};

}  // namespace veltrane::win32::testing
