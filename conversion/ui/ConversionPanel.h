#pragma once

// The conversion of the previous version's database as the main window runs it: after its
// first paint while an old database waits, with a progress panel on its client area while the
// videos are copied, and a message at the end.

#include <QElapsedTimer>
#include <QWidget>

class MainWindow;

// "Updating Database", "Please Wait...", "Processing Record #" and the number of the video
// being converted, on the main window's client area.
class ConversionPanel : public QWidget {
public:
    explicit ConversionPanel(QWidget* client);

    // Shows number: painted at once for the first video, then at most every few hundredths of
    // a second, so that a long conversion is seen moving without its painting slowing it down;
    // always when final is set.
    void ShowNumber(int number, bool final = false);
    // The number the panel shows when it is painted.
    int Number() const { return number_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_ = 0;
    QElapsedTimer sincePaint_;
};

// Converts the old database now (the conversion is then no longer pending) and tells the user
// the outcome.
void RunConversion(MainWindow& main);

// Finishes a conversion that was committed before the program last ended (its old files go),
// and makes the main window run the conversion right after its first paint when start-up found
// an old database.
void InstallConversion(MainWindow& main);
