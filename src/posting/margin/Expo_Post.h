#pragma once
// "Exposure Margin Posting": the exposure margin of open positions as on a date into FOMARGIN.

#include <QWidget>
#include <memory>

namespace Ui {
class Expo_Post;
}

class Expo_Post : public QWidget {
    Q_OBJECT
public:
    explicit Expo_Post(QWidget* parent = nullptr);
    ~Expo_Post() override;
    static Expo_Post* open(QWidget* parent);

private:
    std::unique_ptr<Ui::Expo_Post> ui_;
};
