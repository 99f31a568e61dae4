#pragma once
// The about box: the program's title and version and the company of the session.

#include <QDialog>
#include <memory>

namespace Ui {
class frmAbout;
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // Loads the box and shows it modeless (one box; an open one comes to the front); a failed
    // company read is shown and the box stays closed.
    static frmAbout* showAbout(QWidget* parent);

    // Starts the system information tool, when this platform has one.
    void StartSysInfo();

private:
    void Form_Load(const QString& company);

    std::unique_ptr<Ui::frmAbout> ui_;
};
