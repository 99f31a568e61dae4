#pragma once
// "Contract Master Import": the exchanges' contract files into the contract master.

#include <QWidget>
#include <memory>

class QMdiArea;
namespace Ui {
class contimp;
}

class contimp : public QWidget {
    Q_OBJECT
public:
    explicit contimp(QWidget* parent = nullptr);
    ~contimp() override;

    static void open(QMdiArea* area);

    // Import: button "Import(F9)", menu "&Options" > "Import", F9.
    void Import();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::contimp> ui_;
};
