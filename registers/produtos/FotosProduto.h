// Photos of a product: the file copied into the photo folder under its new name.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

struct FotoAdicionada {
    QString imagem;    // the name inside the photo folder, for the produtos_imagem row
    QString erro;      // empty when the file was copied
};

// Copies `arquivo` into `pastaFotos` under the name built from `agora` and the product, replacing
// a file of that name. The picked file is never deleted, even when it lies in the photo folder.
// An extension other than JPG, JPEG or PNG gives "Arquivo com a extensão inválida (somente jpg,
// jpeg e png são aceitos)" and copies nothing.
[[nodiscard]] FotoAdicionada copiaFotoProduto(const QString& pastaFotos, const QString& arquivo, int idProduto,
                                              const QDateTime& agora);

// The photo row of a product; returns its id.
int insereFotoProduto(kiv::platform::db::Connection& conn, int idProduto, const QString& imagem);

// Removes one photo row (the file stays: other products may name it).
void apagaFotoProduto(kiv::platform::db::Connection& conn, const QVariant& idProdutoImagem);

} // namespace kiv::registers::produtos
