// Photos of a product: the file copied into the photo folder under its new name.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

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

} // namespace kiv::registers::produtos
