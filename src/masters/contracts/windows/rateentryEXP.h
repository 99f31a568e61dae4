#pragma once
// "Closing Rate Entry(On Expiry)": typed closes of the underlying symbols for a date, stored under
// the exchange's letter. Update writes under the date and exchange of the last Show.

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

namespace Ui {
class rateentryEXP;
}

class rateentryEXP : public QDialog {
    Q_OBJECT
public:
    explicit rateentryEXP(QWidget* parent = nullptr);
    ~rateentryEXP() override;

    static rateentryEXP* open(QWidget* parent);

    void Show();
    void Update();

    Ui::rateentryEXP* form() const { return ui_.get(); }

private:
    struct Shown {
        QDate date;
        QString letter;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> current();

    std::unique_ptr<Ui::rateentryEXP> ui_;
    std::optional<Shown> shown_;
    static QPointer<rateentryEXP> open_;
};
