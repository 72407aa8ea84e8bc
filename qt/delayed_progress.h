#pragma once
// The progress of work the window handed to another thread: a dialog over the window that
// appears only once the work has lasted longer than a moment (a wait that short goes
// unnoticed), not modal, so that the window stays usable meanwhile. Its 取消 tells the owner.

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <functional>

namespace veltrane::qt {

class DelayedProgress final : public QObject {
public:
    // title: the dialog's, the command's name.
    DelayedProgress(QWidget& window, QString title, std::function<void()> cancelled);

    // The work has started: text says what runs. maximum 0: a busy bar, for work that cannot
    // tell how far it has come.
    void start(const QString& text, int maximum);
    // No dialog while the window asks a question of its own; the moment starts again after it.
    void hold() { delay_.stop(); }
    void waitAMoment() { delay_.start(kMomentMilliseconds); }
    void setValue(int value);
    // The work has ended: the dialog goes, if it came.
    void end();

    // A wait this long goes unnoticed.
    static constexpr int kMomentMilliseconds = 500;

private:
    void show();

    QWidget& window_;
    QString title_;
    std::function<void()> cancelled_;
    QString text_;
    int maximum_ = 0;
    int value_ = 0;
    bool running_ = false;
    QTimer delay_;
    QPointer<QProgressDialog> dialog_;
};

}  // namespace veltrane::qt
