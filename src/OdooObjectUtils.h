#pragma once

#include <QJsonValue>

class OdooCompoundContext;

// Merging of contexts.
class OdooObjectUtils
{
public:
    // Merges the members of source (a plain object; anything else copies
    // nothing) into target, the source winning, and returns the merged
    // context; target holds it afterwards. By target:
    // - absent or false (undefined, null, false, 0, ""): becomes a new plain
    //   object with the source's members;
    // - a list: when its first element is a plain object, the source goes
    //   into that element; otherwise the list is left as it is;
    // - a plain object with a "__contexts" member (a compound context as the
    //   server sends it): when that member is a list, the source goes into its
    //   first element, made a new plain object when the list is empty or the
    //   element is null; a first element of another kind, or a "__contexts"
    //   that is not a list, is left as it is;
    // - any other plain object: the source goes into it;
    // - a text holding a context in the server's notation (see
    //   StringUtils::JSONParse): becomes that object, merged as above; any
    //   other text, number or true is left as it is.
    // A caller that must not change a context it does not own merges into a
    // copy.
    static QJsonValue mergeContext(QJsonValue& target, const QJsonValue& source);

    // The same for a compound context built by the client: the source goes
    // into its first context when that is a plain object.
    static OdooCompoundContext& mergeContext(OdooCompoundContext& target, const QJsonValue& source);
};
