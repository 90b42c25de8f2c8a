#pragma once

#include <QObject>

#include <string>
#include <vector>

// Non-visual holder of a string list. Assigning Strings copies the lines in;
// the owned list object stays the same.
class TZtStr : public QObject {
    Q_OBJECT
public:
    explicit TZtStr(QObject* owner = nullptr);

    std::vector<std::string>& Strings() { return FStrings; }
    const std::vector<std::string>& Strings() const { return FStrings; }
    void SetStrings(const std::vector<std::string>& lines);

private:
    std::vector<std::string> FStrings;
};
