// An owning, ordered list of one item kind, as the document records hold their repeated groups.
#pragma once

#include <QList>

namespace kiv::fiscal {

// Copying copies every item (a deep copy).
template <typename T>
class TZUDaColecao : public QList<T> {
public:
    T& New() { return this->emplaceBack(); }
    T& Add() { return New(); }
    [[nodiscard]] int Count() const { return int(this->size()); }
    void Clear() { this->clear(); }
    T& GetItem(int index) { return (*this)[index]; }
    const T& GetItem(int index) const { return this->at(index); }
    void SetItem(int index, const T& value) { (*this)[index] = value; }
    T& Items(int index) { return (*this)[index]; }
    const T& Items(int index) const { return this->at(index); }
    void Assign(const TZUDaColecao& source) { *this = source; }
};

} // namespace kiv::fiscal
