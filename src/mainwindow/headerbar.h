// The header: title, mode switch, language list, the companions' buttons and the
// frame buttons; a drag on it moves the window and a double-click maximises or restores.
#pragma once

#include <QPoint>
#include <QWidget>

class QComboBox;
class QLabel;
namespace tonquil {

class BitmapButton;

class HeaderBar : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderBar(QWidget *parent = nullptr);

    // The language list: its index follows the settings file's language line.
    int languageIndex() const;
    QString languageText() const;
    void setLanguageIndex(int index);

    // Down while document mode shows.
    void setModePressed(bool pressed);

Q_SIGNALS:
    void languageActivated();
    void modeSwitchClicked();
    void saveVideoClicked();
    void djProgramClicked();
    void settingsClicked();
    void helpClicked();
    void minimizeClicked();
    void closeClicked();
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_logo;
    QComboBox *m_language;
    QWidget *m_frameButtons;
    BitmapButton *m_modeSwitch;
    BitmapButton *m_saveVideo;
    BitmapButton *m_djProgram;
};

} // namespace tonquil
