#pragma once
// A collection of items of one class, kept in insertion order and counted from 0. Each item is
// created by Add together with its own groups and collections; a reference to an item stays valid
// until Clear or the collection's end, whatever is added after it.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nfe {

template <class Item>
class TCollection {
 public:
  TCollection() = default;
  TCollection(const TCollection& o) { *this = o; }
  TCollection& operator=(const TCollection& o) {
    if (this != &o) {
      itens_.clear();
      for (const auto& i : o.itens_) itens_.push_back(std::make_unique<Item>(*i));
    }
    return *this;
  }
  TCollection(TCollection&&) noexcept = default;
  TCollection& operator=(TCollection&&) noexcept = default;

  // Appends a new item and returns it.
  Item& Add() {
    itens_.push_back(std::make_unique<Item>());
    return *itens_.back();
  }
  // The item at a position from 0; a position outside 0 to Count() - 1 throws std::out_of_range.
  Item& Items(int indice) { return *itens_.at(Posicao(indice)); }
  const Item& Items(int indice) const { return *itens_.at(Posicao(indice)); }
  Item& operator[](int indice) { return Items(indice); }
  const Item& operator[](int indice) const { return Items(indice); }
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }

  // Walks the items in order (for range-for).
  template <class Base>
  class Iterador {
   public:
    explicit Iterador(Base it) : it_(it) {}
    auto& operator*() const { return **it_; }
    Iterador& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterador& o) const { return it_ == o.it_; }

   private:
    Base it_;
  };
  auto begin() { return Iterador<typename Lista::iterator>(itens_.begin()); }
  auto end() { return Iterador<typename Lista::iterator>(itens_.end()); }
  auto begin() const { return Iterador<typename Lista::const_iterator>(itens_.begin()); }
  auto end() const { return Iterador<typename Lista::const_iterator>(itens_.end()); }

 private:
  using Lista = std::vector<std::unique_ptr<Item>>;
  std::size_t Posicao(int indice) const {
    if (indice < 0 || indice >= Count())
      throw std::out_of_range("Índice da lista fora dos limites (" + std::to_string(indice) + ")");
    return static_cast<std::size_t>(indice);
  }
  Lista itens_;
};

}  // namespace nfe
