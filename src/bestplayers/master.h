#pragma once

#include <QDialog>

#include <string>
#include <vector>

class BestRow;
class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TGradBtn;
class TZtStr;
namespace platform {
class IDialogs;
}

// The best-players window: a title, the ten rows of one table and a close
// button. Each showing creates its own; it keeps no state of its own.
class TBestUser : public QDialog {
    Q_OBJECT
public:
    explicit TBestUser(QWidget* owner = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    TGradBtn* GradBtn23 = nullptr;
    TZtStr* ZtStr1 = nullptr;

    void SetTitle(const std::string& title);
    void AddRow(const std::string& score, const std::string& name, const std::string& date);

    void GradBtn23Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows one table modally, under its title and with its rows in rank order, in
// a window made for the showing and gone when it closes.
void ShowBestTable(platform::IDialogs& dialogs, const std::string& title, const std::vector<BestRow>& rows);
