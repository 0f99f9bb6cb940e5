// Picture themes: their folder names and the choice of a theme from what was read in a picture.
#include "Records/Theme.h"

#include <initializer_list>

namespace pellam {
namespace {

// Chooses one theme for a picture from its labels, the text read in it and its faces, and gives a
// theme's stored name and folder name. One table, indexed by enum value, serves the names and the
// scoring, so its rows must stand in the enum's order. The choice goes through a large face, a
// face backed by a people word, and long text, each of which settles it at once; otherwise themes
// collect points from the labels. The order of those tests therefore decides which evidence wins.
struct ThemeRow
{
    const char *raw;
    const char *folder;
    std::initializer_list<const char *> cues; // empty for people, which is found by faces and people words
};

// Cues must be lower case, because labels are lowered before they are compared. A cue may stand in
// two rows: "surfing" gives points to travel and sport alike, and if they end level, travel wins
// as the earlier row.
const std::array<ThemeRow, Theme::count> themeRows{{
    {"people", "Selfies & people", {}},
    {"food", "Food & drinks", {"food",     "dish",       "meal",      "cake",    "bread",   "pizza",
                               "burger",   "hamburger",  "salad",     "sushi",   "seafood", "steak",
                               "fruit",    "vegetable",  "dessert",   "cupcake", "pancake", "bagel",
                               "drink",    "coffee",     "tea",       "juice",   "beer",    "wine",
                               "cocktail", "restaurant", "tableware", "cup",     "oatmeal", "hotdog"}},
    {"travel", "Travel & places", {"beach",    "airport",  "airplane", "city",    "cityscape",  "street",
                                   "monument", "tower",    "castle",   "bridge",  "building",   "train",
                                   "island",   "canyon",   "desert",   "volcano", "sandcastle", "pool",
                                   "hotel",    "landmark", "temple",   "church",  "ocean",      "surfing"}},
    {"nature", "Nature", {"mountain", "forest", "tree",    "flower", "blossom", "plant",     "garden",
                          "sky",      "sunset", "sunrise", "lake",   "river",   "waterfall", "snow",
                          "park",     "field",  "hiking",  "rose",   "leaf",    "mushroom"}},
    {"animals",
     "Pets & animals",
     {"dog", "cat", "bird", "horse", "animal", "fish", "insect", "puppy", "kitten", "pet"}},
    {"style",
     "Outfits & style",
     {"clothing", "dress", "shoe", "sneaker", "jacket", "hat", "jewelry", "sunglasses", "bag", "handbag", "watch",
      "swimsuit", "textile", "wedding dress"}},
    {"spaces",
     "Spaces & interiors",
     {"interior", "room", "living room", "bedroom", "kitchen", "bathroom", "furniture", "sofa", "armchair", "chair",
      "lamp", "dining", "shop"}},
    {"sport",
     "Sport & wellness",
     {"sport", "gym", "dumbbell", "weight", "yoga", "soccer", "basketball", "tennis", "baseball", "swimming", "surfing",
      "skiing", "skateboard", "bicycle", "running", "gymnastics", "ball"}},
    {"music",
     "Music & hobbies",
     {"music", "guitar", "piano", "drum", "violin", "saxophone", "trumpet", "microphone", "headphones", "concert",
      "turntable", "record", "instrument", "painting", "art"}},
    {"work",
     "Work & desk",
     {"computer", "laptop", "desk", "office", "keyboard", "monitor", "whiteboard", "classroom", "phone"}},
    {"text", "Text & notes", {"document", "handwriting", "sign", "receipt", "book", "paper"}},
}};

// Asked only when a face was found. With a face, the label "wedding dress" means people through
// its token "wedding"; without one it counts for style.
constexpr std::initializer_list<const char *> peopleWords{"people",   "adult",  "child",   "baby", "crowd",
                                                          "portrait", "selfie", "wedding", "groom"};

// A word with a space matches inside the label; any other word matches a token, or a token with one final "s".
bool labelMatches(const QString &label, const QStringList &tokens, const char *word)
{
    const QLatin1StringView cue(word);
    if (cue.contains(u' '))
        return label.contains(cue);
    for (const QString &token : tokens) {
        // Whole tokens are compared, so "catfish" is neither "cat" nor "fish". "dogs" meets "dog",
        // but "dishes" loses one letter, becomes "dishe" and doesn't meet "dish".
        if (token == cue || (token.endsWith(u's') && QStringView(token).chopped(1) == cue))
            return true;
    }
    return false;
}

bool labelMatchesAny(const QString &label, const QStringList &tokens, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (labelMatches(label, tokens, word))
            return true;
    }
    return false;
}

} // namespace

const char *Theme::rawName(Value value)
{
    return themeRows[value].raw;
}

QString Theme::folderName() const
{
    return QString::fromLatin1(themeRows[m_value].folder);
}

std::optional<Theme> Theme::of(const QStringList &labels, const QString &text, int faces, double largestFace)
{
    // Decided before labels and text are looked at, so a large enough face wins even over a full
    // page of writing.
    if (largestFace > 0.06)
        return people;

    // The two lists run in step: the same index gives a label's whole text, for cues with a space,
    // and its tokens, for the others.
    QList<QString> lowered;
    QList<QStringList> tokens;
    for (const QString &label : labels) {
        lowered.append(label.toLower());
        tokens.append(lowered.last().split(u' ', Qt::SkipEmptyParts));
    }

    // A smaller face isn't enough by itself and needs one label to confirm it. This stands before
    // the text test, so a portrait with a long caption is still people.
    if (faces >= 1) {
        for (qsizetype index = 0; index < lowered.size(); ++index) {
            if (labelMatchesAny(lowered[index], tokens[index], peopleWords))
                return people;
        }
    }
    // The limit is exclusive: 160 UTF-16 units still go on to the scoring, 161 don't.
    if (text.size() > 160)
        return Theme::text;

    std::array<int, count> scores{};
    for (qsizetype position = 0; position < lowered.size(); ++position) {
        // The first five labels weigh 5, 4, 3, 2 and 1, and later ones 1 each, so the order in
        // which the caller passes the labels changes the result.
        const int weight = position < 5 ? int(5 - position) : 1;
        for (int theme = food; theme < count; ++theme) {
            // A label adds its weight once per theme, however many of the theme's cues it meets,
            // but it can add to several themes.
            if (labelMatchesAny(lowered[position], tokens[position], themeRows[theme].cues))
                scores[theme] += weight;
        }
    }
    // A lone face that small on a picture with writing is most often a mark or a photo on a paper, not a person.
    const bool strayFace = faces == 1 && largestFace < 0.02 && !text.trimmed().isEmpty();
    // One face of size 0.01 beside some writing adds nothing; the same face without writing, or
    // two faces, adds 3.
    if (faces >= 1 && !strayFace)
        scores[people] += 3;

    // Ties go to the earlier theme, except that people loses every tie.
    int best = -1;
    // The strict comparison keeps the earlier theme on equal scores. People is left out of the
    // loop and compared afterwards: "pizza" as third label gives food 3, and a face's 3 points
    // don't displace it.
    for (int theme = food; theme < count; ++theme) {
        if (scores[theme] > 0 && (best < 0 || scores[theme] > scores[best]))
            best = theme;
    }
    if (scores[people] > 0 && (best < 0 || scores[people] > scores[best]))
        best = people;
    // One match from the fifth label onwards gives 1 point and is too weak; two such matches for
    // the same theme are enough. A face that counted brings 3, so it can carry people without a
    // matching label.
    if (best < 0 || scores[best] < 2)
        return std::nullopt;
    return Theme(Value(best));
}

} // namespace pellam
