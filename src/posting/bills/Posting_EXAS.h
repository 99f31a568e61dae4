#pragma once
// "Expiry bill Posting": closing rows and securities-ledger legs of the futures-type positions
// expiring on the trade date ("Delete Only" removes them), and the options operations of an expiry
// date, which no button runs.

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class Posting_EXAS;
}

class Posting_EXAS : public QWidget {
    Q_OBJECT
public:
    explicit Posting_EXAS(QWidget* parent = nullptr);
    ~Posting_EXAS() override;

    static Posting_EXAS* open(QWidget* parent);

    // "Proceed(F9)".
    void Command1_Click();

    // The options operations on the window's trade date, exchange and bill type (PCF returns the
    // positions it could not price). They throw; nothing in the window runs them.
    QStringList PCF();
    void brokcal(const QString& client, const QString& tradeDate);
    void posting(const QDate& tradeDate);

private:
    void tradeDateLeft();
    QDate tradeDate() const;

    std::unique_ptr<Ui::Posting_EXAS> ui_;
    QString billType_ = QStringLiteral("OPTEXAS");
};
