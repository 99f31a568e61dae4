#pragma once
// "Printing Settings for Client": which documents of the capital-market and derivatives segments
// are produced for one client (the derivatives ones are the ten-character print tag).

#include <QCheckBox>
#include <QDialog>
#include <array>
#include <memory>

namespace Ui {
class clntmst_printtag;
}

class clntmst_printtag : public QDialog {
    Q_OBJECT
public:
    explicit clntmst_printtag(QWidget* parent = nullptr);
    ~clntmst_printtag() override;

    // From the client master: the client's flags, modally.
    static void openFor(QWidget* parent, const QString& code);

    QString v_clientcode;  // in: the client; emptied when the window closes

    // Loads the flags of v_clientcode; a code without a client leaves the boxes as they are.
    void SHOWDATA();
    void save();
    void done(int result) override;

private:
    std::array<QCheckBox*, 6> capitalBoxes() const;
    std::array<QCheckBox*, 9> foBoxes() const;

    std::unique_ptr<Ui::clntmst_printtag> ui_;
};
