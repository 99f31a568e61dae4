#pragma once
// Every message box, input box and file/folder/printer dialog of the program goes through here,
// so that tests can read what was shown and answer the questions.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };

using Button = QMessageBox::StandardButton;
using Buttons = QMessageBox::StandardButtons;

// Shows a modal box and returns the button pressed. An empty title gives the program's title.
Button message(QWidget* parent, const QString& title, const QString& text, Icon icon = Icon::Information,
               Buttons buttons = QMessageBox::Ok, Button defaultButton = QMessageBox::NoButton);

// The same box for a question asked while a run holds its transaction open: unanswered after
// waitMs, it closes by itself and gives nothing, so the caller can undo the run instead of holding
// its locks while nobody is there.
std::optional<Button> messageWithin(QWidget* parent, const QString& title, const QString& text, Icon icon, Buttons buttons,
                                    int waitMs);

// Short forms for the common shapes.
void info(QWidget* parent, const QString& title, const QString& text);
void critical(QWidget* parent, const QString& title, const QString& text);
bool askYesNo(QWidget* parent, const QString& title, const QString& text, Icon icon = Icon::Question);

// A one-line text prompt; returns false when cancelled.
bool inputText(QWidget* parent, const QString& title, const QString& prompt, QString& value, bool password = false);

QString openFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
QString existingFolder(QWidget* parent, const QString& caption, const QString& dir = {});
// A printer's device name, or empty when cancelled.
QString choosePrinter(QWidget* parent, const QString& current = {});

// The program's title for boxes that give none.
QString programTitle();
void setProgramTitle(const QString& title);

// What a box showed, for tests.
struct Shown {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Printer } kind = Message;
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons;
    Button answer = QMessageBox::NoButton;  // NoButton: left unanswered until its wait ran out
    int waitMs = 0;                          // the bounded wait of a messageWithin box, else 0
};

// While alive, boxes are not shown: each is recorded and answered from the queue when the box
// offers the queued button (else with its default button, else OK/Yes; texts and file names
// from their own queue, cancelled when it is empty).
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void answer(Button b) { buttons_.push_back(b); }
    // The next box asked with a bounded wait (messageWithin) gets no answer in time.
    void leaveUnanswered() { buttons_.push_back(QMessageBox::NoButton); }
    void answerText(const QString& t) { texts_.push_back(t); }  // input boxes and file dialogs
    void cancelNextText() { texts_.push_back(QString()); cancelled_.push_back(texts_.size() - 1); }

    // Called as each box is recorded, while the code that shows it waits for the answer.
    std::function<void(const Shown&)> onShow;

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;  // the texts of the boxes shown, in order
    void clear() { shown_.clear(); }

    // internal
    void record(const Shown& s) { shown_.push_back(s); }
    Button takeButton(const Shown& s, Button defaultButton);
    bool takeUnanswered();
    bool takeText(QString& out);

private:
    std::vector<Shown> shown_;
    std::deque<Button> buttons_;
    std::deque<QString> texts_;
    std::vector<size_t> cancelled_;
    size_t textsTaken_ = 0;
    Recorder* previous_ = nullptr;
    friend Recorder* currentRecorder();
};

Recorder* currentRecorder();

}  // namespace ui
