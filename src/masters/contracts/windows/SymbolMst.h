#pragma once
// "Symbol Master": per instrument type and symbol, the regular lot and the MTM percentage. The
// window has no cancel button: Esc leaves it open.

#include <QWidget>
#include <memory>

namespace Ui {
class SymbolMst;
}

class SymbolMst : public QWidget {
    Q_OBJECT
public:
    explicit SymbolMst(QWidget* parent = nullptr);
    ~SymbolMst() override;

    static SymbolMst* open(QWidget* parent);

    void SymbolData(const QString& type, const QString& symbol);
    void SymbolHelp();
    void Save();
    void Refresh();

private:
    std::unique_ptr<Ui::SymbolMst> ui_;
};
