// Which attributes name which others by index: the index references of AttributeFields.def.
#include "AttributeFieldList.hpp"
#include "ProjectFile.hpp"

namespace hostsim {

namespace {

// A place in the project file, made into text only where a reference is: most fields name nothing.
struct Place {
    // The enclosing place; null only for the root, whose text is its member name alone.
    const Place* outer = nullptr;
    const char* member = nullptr;  // null: the element `element` of the outer array
    std::size_t element = 0;

    // Builds the text from the root outwards by recursion, each level wrapping its outer place's
    // text with projectfile::Member or projectfile::Element, so a place three levels deep calls
    // Text three times.
    std::string Text() const
    {
        if (outer == nullptr)
            return member;
        return member != nullptr ? projectfile::Member(outer->Text(), member)
                                 : projectfile::Element(outer->Text(), element);
    }
};

// A visitor for VisitFields that appends one AttributeReference per index field it meets. Its
// place points at Places on the stack that live only while the walk runs, which is why Add turns
// the place into text at once instead of keeping the pointer.
class ReferenceFinder {
public:
    ReferenceFinder(std::vector<AttributeReference>* references, const Place* place)
        : references_(references), place_(place)
    {
    }

    template <AttributeType type, typename Written>
    bool operator()(fieldkind::IndexOf<type>, const char* member, const Int32& index, Written)
    {
        return Add(type, index, false, member);
    }

    // As for IndexOf, but the reference is marked optional.
    template <AttributeType type, typename Written>
    bool operator()(fieldkind::IndexOrNone<type>, const char* member, const Int32& index, Written)
    {
        return Add(type, index, true, member);
    }

    // Nested records get a Place for the member's list and one per element, and each element is
    // walked by a fresh finder that appends to the same vector; the answer is true, so the walk
    // never stops early.
    template <typename Record, typename Written>
    bool operator()(fieldkind::Records, const char* member, const std::vector<Record>& records, Written)
    {
        const Place list{place_, member};
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Place element{&list, nullptr, i};
            VisitFields(records[i], ReferenceFinder(references_, &element));
        }
        return true;
    }

    // Arcs are walked as records, so index fields inside each arc are found too.
    template <typename Written>
    bool operator()(fieldkind::ContourArcs, const char* member, const std::vector<ProfileArc>& arcs, Written written)
    {
        return (*this)(fieldkind::Records{}, member, arcs, written);
    }

    // Any other kind names no attribute.
    template <typename Kind, typename Field, typename Written>
    bool operator()(Kind, const char*, const Field&, Written)
    {
        // Overload resolution prefers the more specialised overloads above, so this one is taken
        // only for the kinds they do not cover.
        return true;
    }

private:
    bool Add(AttributeType type, Int32 index, bool optional, const char* member)
    {
        references_->push_back({type, index, optional, Place{place_, member}.Text()});
        return true;
    }

    std::vector<AttributeReference>* references_;
    const Place* place_;
};

}  // namespace

// Walks the attribute types in their numeric order and, for each type the project has a list of,
// every attribute in list order, so the references come back in that order; a type without a list
// is skipped. WithFieldsOf picks the type's field struct at compile time, and FieldsOf reads the
// attribute's fields as that struct.
std::vector<AttributeReference> AttributeReferences(const Project& project)
{
    std::vector<AttributeReference> references;
    const Place attributes{nullptr, "attributes"};
    for (int each = 0; each < kAttributeTypeCount; ++each) {
        const auto type = static_cast<AttributeType>(each);
        const auto found = project.attributes.find(NameOf(type));
        if (found == project.attributes.end())
            continue;
        const Place list{&attributes, NameOf(type).c_str()};
        WithFieldsOf(type, [&](auto fieldsType) {
            using Fields = typename decltype(fieldsType)::type;
            for (std::size_t i = 0; i < found->second.size(); ++i) {
                // The attribute's place is its position in the list, not its index.
                const Place attribute{&list, nullptr, i};
                VisitFields(FieldsOf<Fields>(found->second[i]), ReferenceFinder(&references, &attribute));
            }
            return true;
        });
    }
    return references;
}

}  // namespace hostsim
