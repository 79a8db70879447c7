// The download windows' thin progress bar: grey ground, white fill, byte-sized range.
#pragma once

#include "services/downloadprogress.h"

#include <QWidget>

namespace tonquil {

class ProgressStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget *parent = nullptr);

    const tonquil::ProgressRange &range() const { return m_range; }
    void setMaximum(qint64 value);
    void setPosition(qint64 value);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    tonquil::ProgressRange m_range;
};

} // namespace tonquil
