#pragma once
// The import window: a file box with its browse button, a trade-date box, an exchange list, a
// record count, Import (button, F9) and Exit (button, Esc); the import runs behind the hourglass
// and a modal progress box, its errors shown once.

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QProgressDialog;

namespace kit {

// The running count of an import: written into the record box and a modal progress box, which
// lets the window system draw a few times a second and keeps the other windows from input.
class ImportProgress {
public:
    ImportProgress(QWidget* window, QLineEdit* recordBox);
    ~ImportProgress();
    std::function<void(qint64)> callback();

private:
    void show(qint64 n);
    QWidget* window_;
    QLineEdit* box_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer since_;
};

class ImportWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImportWindow(QWidget* parent = nullptr);

    // Runs the import as the Import button does.
    void Import();

protected:
    struct Controls {
        QLineEdit* file = nullptr;
        QAbstractButton* browse = nullptr;
        QString fileFilter;
        QLineEdit* date = nullptr;      // checked on leaving; starts at the server's date
        QComboBox* exchange = nullptr;  // filled with the session's exchanges, then `extraExchange`
        QString extraExchange;
        QLineEdit* records = nullptr;   // the running count
        QAbstractButton* import = nullptr;
        QAbstractButton* exit = nullptr;
    };
    // Wires the controls, adds the "&Options" menu (Import F9, Exit) and Esc.
    void bindImport(const Controls& c);
    // The import itself; `progress` takes the running count. Throws to end it with a message.
    virtual void runImport(const std::function<void(qint64)>& progress) = 0;
    const Controls& controls() const { return c_; }

private:
    Controls c_;
};

}  // namespace kit
