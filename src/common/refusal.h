#pragma once
// A refusal with the system's own box: the title, the text and the icon it shows, and the control
// that takes the focus afterwards (if any). Logic throws it; the window kit's action boundary
// shows it.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <stdexcept>

#include "platform/ui/messages.h"

namespace common {

class Refusal : public std::runtime_error {
public:
    Refusal(QString title, QString text, ui::Icon icon = ui::Icon::Information, QWidget* focus = nullptr)
        : std::runtime_error(text.toStdString()), title_(std::move(title)), text_(std::move(text)), icon_(icon), focus_(focus) {}
    const QString& title() const { return title_; }
    const QString& text() const { return text_; }
    ui::Icon icon() const { return icon_; }
    // Shows the box and puts the focus where the refusal says.
    void show(QWidget* parent) const {
        ui::message(parent, title_, text_, icon_);
        if (focus_) focus_->setFocus();
    }

private:
    QString title_, text_;
    ui::Icon icon_;
    QPointer<QWidget> focus_;
};

}  // namespace common
