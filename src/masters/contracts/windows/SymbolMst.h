#pragma once
// "Symbol Master": per instrument type and symbol, the regular lot and the MTM percentage.

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class SymbolMst;
}

class SymbolMst : public QDialog {
    Q_OBJECT
public:
    explicit SymbolMst(QWidget* parent = nullptr);
    ~SymbolMst() override;

    static SymbolMst* open(QWidget* parent);

    void SymbolData(const QString& type, const QString& symbol);
    void SymbolHelp();
    void Save();
    void Refresh();

    Ui::SymbolMst* form() const { return ui_.get(); }

protected:
    // The window has no cancel button: Esc does not close it.
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::SymbolMst> ui_;
    static QPointer<SymbolMst> open_;
};
