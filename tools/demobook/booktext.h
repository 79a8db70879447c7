// The demo course's words, in English and Spanish.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace demobook {

enum class Language { English, Spanish };

struct ChapterText
{
    QString title;
    QString topic;          // last part of the reference address
    QStringList paragraphs; // the chapter's own text; the first opens the chapter
    QString drawingCaption;
    QString pictureCaption;
    QString exercise;
};

struct BookText
{
    QString code; // "en" / "es"
    QString coverTitle;
    QString coverSubtitle;
    QString coverFooter;
    QString aboutTitle;
    QStringList aboutParagraphs;
    QString startLabel;     // link to the contents
    QString websiteLabel;   // link to the course site
    QString contentsTitle;
    QString chapterLabel;   // "Chapter %1"
    QStringList sectionTitles;
    QStringList generalParagraphs;
    QString videoLabel;     // "Video lesson: %1"
    QString referenceLabel; // "Reference: %1"
    QString practiceTitle;
    QString resourcesTitle;
    QString resourcesIntro;
    QString backToContents;
    QString backCoverTitle;
    QString backCoverText;
    QList<ChapterText> chapters;
};

const BookText &bookText(Language language);

} // namespace demobook
