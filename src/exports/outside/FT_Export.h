#pragma once
// "FT Position Upload": the clients' net positions for the trading terminal, from the exchange
// position table, the trade book with dealer codes ("Odin Export") or per user id ("Userid wise").

#include <QWidget>
#include <memory>

namespace Ui {
class FT_Export;
}

class FT_Export : public QWidget {
    Q_OBJECT
public:
    explicit FT_Export(QWidget* parent = nullptr);
    ~FT_Export() override;
    static FT_Export* open(QWidget* parent);

    // "E&xport".
    void Export();

private:
    std::unique_ptr<Ui::FT_Export> ui_;
};
