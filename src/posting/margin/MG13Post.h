#pragma once
// "Margin Posting": the SLB daily margin posting of the NSE file (of the BSE file with "BSE SLB"
// ticked), the copy of a margin date's file rows to a holiday, and the checks of the manual block;
// its menu opens the F&O margin posting and the margin check.

#include <QWidget>
#include <memory>

namespace Ui {
class MG13Post;
}

class MG13Post : public QWidget {
    Q_OBJECT
public:
    explicit MG13Post(QWidget* parent = nullptr);
    ~MG13Post() override;
    static MG13Post* open(QWidget* parent);

    // The posting of the BSE file from the boxes of the posting block.
    void BseSlb();

private:
    void proceed(bool bse);
    void copy();
    void manual();
    void marginDateLeft();
    std::unique_ptr<Ui::MG13Post> ui_;
};
