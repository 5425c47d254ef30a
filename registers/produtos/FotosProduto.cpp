/*
 * Stores product photos in two separate steps: the file is copied into the photo folder, and a row
 * in produtos_imagem records its name. The caller joins them, passing the name returned by
 * copiaFotoProduto to insereFotoProduto once erro is empty.
 */
#include "registers/produtos/FotosProduto.h"

#include "platform/db/Connection.h"
#include "registers/produtos/FichaEstoque.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::registers::produtos {

// An invalid extension returns with imagem empty. A failed copy returns with both imagem and erro
// filled, so success must be judged by erro.
FotoAdicionada copiaFotoProduto(const QString& pastaFotos, const QString& arquivo, int idProduto,
                                const QDateTime& agora)
{
    FotoAdicionada r;
    const QString extensao = QLatin1Char('.') + QFileInfo(arquivo).suffix().toUpper();
    if (extensao.size() < 2 || !QStringLiteral(".JPG|.JPEG|.PNG").split(QLatin1Char('|')).contains(extensao)) {
        r.erro = QStringLiteral("Arquivo com a extensão inválida (somente jpg, jpeg e png são aceitos)");
        return r;
    }
    r.imagem = nomeFotoProduto(agora, idProduto, arquivo);
    const QString destino = QDir(pastaFotos).filePath(r.imagem);
    // The exists() test is needed because canonicalFilePath() is empty for a missing file: without
    // it, a missing source and a missing target would compare as equal.
    const QFileInfo origemInfo(arquivo);
    // the photo already in place under this name: nothing to copy, and it must not be removed
    if (origemInfo.exists() && origemInfo.canonicalFilePath() == QFileInfo(destino).canonicalFilePath())
        return r;
    // QFile::copy does not overwrite, so a file already holding the name has to go first.
    QFile::remove(destino);
    QFile origem(arquivo);
    if (!origem.copy(destino))
        r.erro = origem.errorString();
    return r;
}

// The insert returns the new id in the same statement, so no second query is needed.
int insereFotoProduto(kiv::platform::db::Connection& conn, int idProduto, const QString& imagem)
{
    return conn.selectValue(QStringLiteral("insert into produtos_imagem (id_produto, imagem) values (:id, :imagem)"
                                           " returning id_produto_imagem"),
                            {{QStringLiteral("id"), idProduto}, {QStringLiteral("imagem"), imagem}})
        .toInt();
}

void apagaFotoProduto(kiv::platform::db::Connection& conn, const QVariant& idProdutoImagem)
{
    conn.execSql(QStringLiteral("delete from produtos_imagem where id_produto_imagem = :id"),
                 {{QStringLiteral("id"), idProdutoImagem}});
}

} // namespace kiv::registers::produtos
