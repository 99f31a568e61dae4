#pragma once
// "Closing Rate Entry(On Expiry)": typed closes of the underlying symbols for a date, stored under
// the exchange's letter. Update writes under the date and exchange of the last Show.

#include <QDate>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class rateentryEXP;
}

class rateentryEXP : public QWidget {
    Q_OBJECT
public:
    explicit rateentryEXP(QWidget* parent = nullptr);
    ~rateentryEXP() override;

    static rateentryEXP* open(QWidget* parent);

    void Show();
    void Update();

private:
    struct Shown {
        QDate date;
        QString letter;
        bool operator==(const Shown&) const = default;
    };
    // The date and letter the controls give now; refused without a date.
    Shown current() const;

    std::unique_ptr<Ui::rateentryEXP> ui_;
    std::optional<Shown> shown_;
};
