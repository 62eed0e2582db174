#pragma once

#include <vector>

#include "framework/platform/text/WString.h"

// The messages and contact names a benchmark phone is filled with, in one
// script or in several. Messages take turns by their row; in a message,
// "{h}" stands for the row's hour of the day (row mod 24) and "{i}" for the
// row itself. Every script's set says the same in the same shape, so that
// their screens differ by the script alone: a short message with a smiley,
// one with a web address, one of a full message's length and one with a
// phone number.
struct PellowTexts {
    const char* name;
    std::vector<WString> messages;
    // A contact's name is first name i mod 8 and last name (i / 8) mod 8.
    std::vector<WString> first_names;
    std::vector<WString> last_names;
};

inline const PellowTexts kLatinTexts{
    "latin",
    {u"See you at {h} o'clock :)", u"The photos are on www.example.org/album{i} ;)",
     u"Thanks for the photos from the weekend! The lake looked great and the kids clearly had "
     u"fun. Are we still on for dinner on Friday? Let me know what time works :D",
     u"Call me back on +7 912 345 67 89 when you can, message {i}"},
    {u"Anna", u"Boris", u"Clara", u"Dmitri", u"Eva", u"Farid", u"Greta", u"Hugo"},
    {u"Berg", u"Novak", u"Lind", u"Petrov", u"Moreau", u"Haddad", u"Vogel", u"Sato"},
};

// Han and Kana with no spaces between words, as Japanese is written.
inline const PellowTexts kJapaneseTexts{
    "japanese",
    {u"{h}時に会おうね :)", u"写真は www.example.org/album{i} に載せたよ ;)",
     u"週末の写真をありがとう！湖はとてもきれいだったし、子どもたちも本当に楽しそうだったね。"
     u"金曜日の夕食の約束はまだ大丈夫？何時がいいか教えてね :D",
     u"手が空いたら +7 912 345 67 89 に電話してね、メッセージ {i}"},
    {u"花子", u"太郎", u"美咲", u"健太", u"由美", u"翔", u"さくら", u"大輔"},
    {u"山田", u"佐藤", u"鈴木", u"高橋", u"田中", u"伊藤", u"渡辺", u"中村"},
};

// Joined, shaped letters read right to left, with Latin addresses and
// numbers inside.
inline const PellowTexts kArabicTexts{
    "arabic",
    {u"نلتقي في الساعة {h} :)", u"الصور موجودة على www.example.org/album{i} ;)",
     u"شكرا جزيلا على صور نهاية الأسبوع! البحيرة كانت رائعة حقا والأطفال استمتعوا كثيرا "
     u"بوضوح. هل ما زلنا على موعد العشاء يوم الجمعة؟ أخبرني من فضلك أي وقت يناسبك :D",
     u"اتصل بي من فضلك على +7 912 345 67 89 عندما تستطيع، الرسالة {i}"},
    {u"فاطمة", u"أحمد", u"مريم", u"يوسف", u"ليلى", u"عمر", u"نور", u"خالد"},
    {u"الحسن", u"منصور", u"حداد", u"سليمان", u"الخطيب", u"ناصر", u"عيسى", u"شاهين"},
};

// Right to left from a face other than the skin's.
inline const PellowTexts kHebrewTexts{
    "hebrew",
    {u"נתראה בשעה {h} :)", u"התמונות נמצאות באתר www.example.org/album{i} ;)",
     u"תודה רבה על התמונות מסוף השבוע! האגם נראה פשוט נהדר והילדים ממש נהנו. אנחנו עדיין "
     u"נפגשים לארוחת ערב ביום שישי? תגיד לי בבקשה איזו שעה הכי מתאימה לך :D",
     u"תחזור אליי בבקשה למספר +7 912 345 67 89 כשתוכל, הודעה {i}"},
    {u"נועה", u"דוד", u"מיכל", u"יונתן", u"שירה", u"אורי", u"תמר", u"איתי"},
    {u"כהן", u"לוי", u"מזרחי", u"פרץ", u"ביטון", u"אברהם", u"פרידמן", u"שפירא"},
};

// A conversation that changes script from message to message and inside
// one: Latin, Han, Arabic, Hebrew, Devanagari, and emoji (a skin tone
// sequence among them).
inline const PellowTexts kMixedTexts{
    "mixed",
    {u"See you at {h} o'clock 😀 :)", u"照片在 www.example.org/album{i} 上 ;)",
     u"شكرا على صور نهاية الأسبوع! البحيرة كانت رائعة والأطفال استمتعوا كثيرا. هل ما زلنا على "
     u"موعد العشاء يوم الجمعة؟ أخبرني أي وقت يناسبك :D",
     u"תחזור אליי למספר +7 912 345 67 89 כשתוכל, הודעה {i}", u"कल शाम {h} बजे मिलते हैं, ठीक है? 🙏",
     u"Meeting 会议 اجتماع פגישה बैठक 👍🏽 at {h}:30, message {i}"},
    {u"Anna", u"花子", u"فاطمة", u"נועה", u"प्रिया", u"Sam 😀", u"美咲", u"דוד"},
    {u"Berg", u"山田", u"الحسن", u"כהן", u"शर्मा", u"Lind", u"鈴木", u"לוי"},
};
