#include "qt/delayed_progress.h"

#include <utility>

namespace veltrane::qt {

DelayedProgress::DelayedProgress(QWidget& window, QString title, std::function<void()> cancelled)
    : QObject(&window), window_(window), title_(std::move(title)), cancelled_(std::move(cancelled)) {
    delay_.setSingleShot(true);
    connect(&delay_, &QTimer::timeout, this, [this] { show(); });
}

void DelayedProgress::start(const QString& text, int maximum) {
    text_ = text;
    maximum_ = maximum;
    value_ = 0;
    running_ = true;
    waitAMoment();
}

void DelayedProgress::setValue(int value) {
    value_ = value;
    if (dialog_) dialog_->setValue(value);
}

void DelayedProgress::end() {
    running_ = false;
    delay_.stop();
    if (dialog_) dialog_->deleteLater();
    dialog_ = nullptr;
}

void DelayedProgress::show() {
    if (!running_ || dialog_) return;
    // Not modal: the window stays usable for the next calculation meanwhile.
    dialog_ = new QProgressDialog(text_, QStringLiteral("取消"), 0, maximum_, &window_);
    dialog_->setWindowTitle(title_);
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setValue(value_);
    connect(dialog_, &QProgressDialog::canceled, this, [this] {
        if (running_) cancelled_();
    });
    dialog_->show();
}

}  // namespace veltrane::qt
