#pragma once
// The splash window: the company's logo, name and address, inside the main window for the whole run.

#include <QWidget>
#include <memory>

namespace Ui {
class FrmAboutNew;
}

class FrmAboutNew : public QWidget {
    Q_OBJECT
public:
    explicit FrmAboutNew(QWidget* parent = nullptr);
    ~FrmAboutNew() override;

    // Written by each connection that finds a company row.
    void showCompany(const QString& name, const QString& address);

    // logo.bmp of the program folder, whatever the case of its name; empty when there is none.
    static QString logoFile();

private:
    std::unique_ptr<Ui::FrmAboutNew> ui_;
};
