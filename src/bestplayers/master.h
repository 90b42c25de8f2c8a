#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TGradBtn;
class TZtStr;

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

// Brings the table of key in fileName (beside the executable) up to date with the
// new result, when score text or player name is given, writes it back and shows
// it modally under title.
void ShowBestPlayers(const std::string& fileName, const std::string& key, const std::string& playerName,
                     const std::string& scoreText, const std::string& title);
