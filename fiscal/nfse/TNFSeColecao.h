// The lists of the NFS-e record and of the service replies: ordered, owning their items.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kiv::fiscal::nfse {

// Each item lives on its own, so the reference New() gives stays good while more items are added;
// copying a list copies every item. Clear frees the items from the last to the first. An index out of
// range raises std::out_of_range. `kComAdd` false leaves out Add (a list that only offers New).
template <typename T, bool kComAdd = true>
class TNFSeColecao {
public:
    TNFSeColecao() = default;
    TNFSeColecao(const TNFSeColecao& outra)
    {
        m_itens.reserve(outra.m_itens.size());
        for (const auto& item : outra.m_itens)
            m_itens.push_back(std::make_unique<T>(*item));
    }
    TNFSeColecao& operator=(const TNFSeColecao& outra)
    {
        if (this != &outra) {
            TNFSeColecao copia(outra);
            Clear();
            m_itens.swap(copia.m_itens);
        }
        return *this;
    }
    TNFSeColecao(TNFSeColecao&&) noexcept = default;
    TNFSeColecao& operator=(TNFSeColecao&& outra) noexcept
    {
        if (this != &outra) {
            Clear();
            m_itens = std::move(outra.m_itens);
        }
        return *this;
    }
    ~TNFSeColecao() { Clear(); }

    T& New()
    {
        m_itens.push_back(std::make_unique<T>());
        return *m_itens.back();
    }
    T& Add()
        requires kComAdd
    {
        return New();
    }
    // Appends the given item and answers its index.
    int Add(T item)
        requires kComAdd
    {
        m_itens.push_back(std::make_unique<T>(std::move(item)));
        return Count() - 1;
    }
    void Insert(int index, T item)
    {
        if (index < 0 || index > Count())
            throw std::out_of_range("TNFSeColecao::Insert");
        m_itens.insert(m_itens.begin() + index, std::make_unique<T>(std::move(item)));
    }
    T& Items(int index) { return *m_itens.at(posicao(index)); }
    const T& Items(int index) const { return *m_itens.at(posicao(index)); }
    T& operator[](int index) { return Items(index); }
    const T& operator[](int index) const { return Items(index); }
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    [[nodiscard]] bool isEmpty() const { return m_itens.empty(); }
    void Delete(int index) { m_itens.erase(m_itens.begin() + std::ptrdiff_t(posicao(index))); }
    void Clear()
    {
        while (!m_itens.empty())
            m_itens.pop_back();
    }

    template <typename V, typename It>
    class Iterador {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<V>;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iterador() = default;
        explicit Iterador(It it) : m_it(it) {}
        V& operator*() const { return **m_it; }
        V* operator->() const { return m_it->get(); }
        Iterador& operator++()
        {
            ++m_it;
            return *this;
        }
        Iterador operator++(int)
        {
            Iterador antes = *this;
            ++m_it;
            return antes;
        }
        bool operator==(const Iterador& o) const { return m_it == o.m_it; }

    private:
        It m_it{};
    };
    using iterator = Iterador<T, typename std::vector<std::unique_ptr<T>>::iterator>;
    using const_iterator = Iterador<const T, typename std::vector<std::unique_ptr<T>>::const_iterator>;
    iterator begin() { return iterator(m_itens.begin()); }
    iterator end() { return iterator(m_itens.end()); }
    const_iterator begin() const { return const_iterator(m_itens.begin()); }
    const_iterator end() const { return const_iterator(m_itens.end()); }

private:
    std::size_t posicao(int index) const
    {
        if (index < 0 || std::size_t(index) >= m_itens.size())
            throw std::out_of_range("TNFSeColecao: índice fora da lista");
        return std::size_t(index);
    }

    std::vector<std::unique_ptr<T>> m_itens;
};

} // namespace kiv::fiscal::nfse
