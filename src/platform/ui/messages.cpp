/*
 * Shows the program's message boxes, text prompts and file, folder and printer dialogs, or answers
 * them from queues while a Recorder is alive. Each dialog function tests g_recorder first and
 * reaches Qt only when it is null. Message boxes draw on the recorder's button queue, prompts and
 * choosers on its text queue, so the order of answers matters within a queue but not between the
 * two. Both routes end in a Shown entry that tests read back.
 */
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {
// Not owned: it points at the innermost live Recorder, which sets and resets it. Null means real
// dialogs.
Recorder* g_recorder = nullptr;
QString g_title = QStringLiteral("Velmora");

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        default: return QMessageBox::NoIcon;
    }
}

QString titleOr(const QString& t) { return t.isEmpty() ? g_title : t; }

// What the recorder keeps of a message box.
Shown shownBox(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    Shown s;
    s.title = titleOr(title);
    s.text = text;
    s.icon = icon;
    s.buttons = buttons;
    return s;
}

// Needs a live recorder, as g_recorder is used unchecked. The answer is taken before the entry is
// stored, so the entry already tells Ok from Cancel.
bool recordText(Shown::Kind kind, const QString& title, const QString& text, QString& out) {
    Shown s;
    s.kind = kind;
    s.title = title;
    s.text = text;
    const bool ok = g_recorder->takeText(out);
    s.answer = ok ? QMessageBox::Ok : QMessageBox::Cancel;
    g_recorder->record(s);
    return ok;
}
}  // namespace

Recorder* currentRecorder() { return g_recorder; }
QString programTitle() { return g_title; }
void setProgramTitle(const QString& title) { g_title = title; }

// Recorders nest: a new one takes over and its destructor hands back to the one before. They must
// therefore be destroyed in reverse order of creation, or g_recorder is left pointing at a dead
// one.
Recorder::Recorder() : previous_(g_recorder) { g_recorder = this; }
Recorder::~Recorder() { g_recorder = previous_; }

QStringList Recorder::texts() const {
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Message) out << s.text;
    return out;
}

Button Recorder::takeButton(const Shown& s, Button defaultButton) {
    Shown rec = s;
    // A queued button the box does not offer stays at the front for a later box. With Yes queued,
    // an OK-only box answers OK and the next Yes/No box gets the Yes. A NoButton marker is zero,
    // so it never matches here and only takeUnanswered removes it.
    if (!buttons_.empty() && (s.buttons & buttons_.front())) {
        rec.answer = buttons_.front();
        buttons_.pop_front();
    } else if (defaultButton != QMessageBox::NoButton) {
        rec.answer = defaultButton;
    } else if (s.buttons & QMessageBox::Ok) {
        rec.answer = QMessageBox::Ok;
    } else if (s.buttons & QMessageBox::Yes) {
        rec.answer = QMessageBox::Yes;
    } else {
        rec.answer = QMessageBox::NoButton;
    }
    // Stored before onShow runs, so the handler already finds this box in shown().
    shown_.push_back(rec);
    if (onShow) onShow(rec);
    return rec.answer;
}

bool Recorder::takeUnanswered() {
    // The marker counts only at the front. A real button queued before it is used first, and the
    // marker waits for a later bounded box.
    if (buttons_.empty() || buttons_.front() != QMessageBox::NoButton) return false;
    buttons_.pop_front();
    return true;
}

bool Recorder::takeText(QString& out) {
    if (texts_.empty()) {
        out.clear();
        return false;
    }
    const size_t index = textsTaken_++;
    out = texts_.front();
    texts_.pop_front();
    return std::find(cancelled_.begin(), cancelled_.end(), index) == cancelled_.end();
}

Button message(QWidget* parent, const QString& title, const QString& text, Icon icon, Buttons buttons, Button defaultButton) {
    if (g_recorder) return g_recorder->takeButton(shownBox(title, text, icon, buttons), defaultButton);
    // Override cursors stack, so the arrow covers an hourglass set by a running WaitCursor and the
    // restore below brings the hourglass back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(qtIcon(icon), titleOr(title), text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    const auto result = static_cast<Button>(box.exec());
    QApplication::restoreOverrideCursor();
    return result;
}

std::optional<Button> messageWithin(QWidget* parent, const QString& title, const QString& text, Icon icon, Buttons buttons,
                                    int waitMs) {
    if (g_recorder) {
        Shown s = shownBox(title, text, icon, buttons);
        s.waitMs = waitMs;
        // Asked before takeButton, which would pass over the marker and fall back to OK or Yes.
        // The entry keeps its initial NoButton answer.
        if (g_recorder->takeUnanswered()) {
            g_recorder->record(s);
            if (g_recorder->onShow) g_recorder->onShow(s);
            return std::nullopt;
        }
        // There is no default button to fall back on, so a Yes/No box with an empty queue answers
        // Yes.
        return g_recorder->takeButton(s, QMessageBox::NoButton);
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(qtIcon(icon), titleOr(title), text, buttons, parent);
    bool expired = false;
    QTimer timer;
    timer.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent; this one aims at the millisecond.
    timer.setTimerType(Qt::PreciseTimer);
    // The operator can also reject the box, with Escape for example, so the flag is what tells a
    // timeout from a real answer. It is set before reject() ends exec().
    QObject::connect(&timer, &QTimer::timeout, &box, [&box, &expired] {
        expired = true;
        box.reject();
    });
    timer.start(waitMs);
    const auto result = static_cast<Button>(box.exec());
    QApplication::restoreOverrideCursor();
    if (expired) return std::nullopt;
    return result;
}

void info(QWidget* parent, const QString& title, const QString& text) { message(parent, title, text, Icon::Information); }
void critical(QWidget* parent, const QString& title, const QString& text) { message(parent, title, text, Icon::Critical); }

bool askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon) {
    // Only Yes gives true; any other way of closing the box counts as no.
    return message(parent, title, text, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool inputText(QWidget* parent, const QString& title, const QString& prompt, QString& value, bool password) {
    if (g_recorder) return recordText(Shown::Input, titleOr(title), prompt, value);
    bool ok = false;
    // A password prompt starts empty instead of showing the old value. The result goes to a local
    // first, so a cancelled prompt leaves value as it was.
    const QString v = QInputDialog::getText(parent, titleOr(title), prompt, password ? QLineEdit::Password : QLineEdit::Normal,
                                            password ? QString() : value, &ok);
    if (ok) value = v;
    return ok;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    QString out;
    // The recorder keeps the start folder as the entry's text and the caption as given, without
    // the program title for an empty one. The filter is not recorded.
    if (g_recorder) return recordText(Shown::OpenFile, caption, dir, out) ? out : QString();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    QString out;
    if (g_recorder) return recordText(Shown::SaveFile, caption, dir, out) ? out : QString();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString existingFolder(QWidget* parent, const QString& caption, const QString& dir) {
    QString out;
    if (g_recorder) return recordText(Shown::Folder, caption, dir, out) ? out : QString();
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString choosePrinter(QWidget* parent, const QString& current) {
    QString out;
    if (g_recorder) return recordText(Shown::Printer, QString(), current, out) ? out : QString();
    QPrinter printer;
    // With no current printer the dialog starts from the one QPrinter picked by itself. The dialog
    // writes the choice back into printer, so the name is read only after it was accepted.
    if (!current.isEmpty()) printer.setPrinterName(current);
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted) return QString();
    return printer.printerName();
}

}  // namespace ui
