#pragma once
// "Query Builder": the company's tables, a query box run read-only into a grid, and the queries
// saved by name. A query runs off the screen's thread; Cancel stops it at the server, and so does
// closing the window.

#include <QWidget>
#include <memory>

namespace Ui {
class querybld;
}
namespace trades::utilities {
class QueryRun;
}

class querybld : public QWidget {
    Q_OBJECT
public:
    explicit querybld(QWidget* parent = nullptr);
    ~querybld() override;

    static querybld* open(QWidget* parent);

    void Run();
    void Cancel();
    void Save();

private:
    void showSaved();
    // Shows the rows of the run that has ended, or why it has none.
    void showRun();
    std::unique_ptr<Ui::querybld> ui_;
    std::unique_ptr<trades::utilities::QueryRun> run_;  // the query going, if any
};
