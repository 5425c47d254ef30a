#include "registers/produtos/FichaEstoque.h"

#include "registers/produtos/PrecosEstoque.h"

#include <QFileInfo>

namespace kiv::registers::produtos {

std::optional<RecusaFicha> verificaFichaEstoque(const FichaEstoque& f, bool marcaJaCadastrada)
{
    const QString alerta = QStringLiteral("Alerta");
    if (f.tipoProduto == QStringLiteral("COMBUSTÍVEL") && f.idAnp == 0)
        return RecusaFicha{alerta, QStringLiteral("Código da ANP obrigatório"), QStringLiteral("id_anp")};
    if (marcaJaCadastrada)
        return RecusaFicha{alerta, QStringLiteral("Esta marca já está cadastrada para este produto"),
                           QStringLiteral("codigo_marca")};
    if (f.ativo == QLatin1String("NAO") && !podeInativar(f.estoque))
        return RecusaFicha{alerta,
                           QStringLiteral("Produto com estoque não pode ser inativado, faça um acerto manual de estoque"),
                           QStringLiteral("ativo")};
    // a maximum of 0 means none is set and is never compared
    if (!f.descontoVarejoMax.isZero() && f.descontoVarejoMax <= f.descontoVarejo)
        return RecusaFicha{QStringLiteral("Erro"),
                           QStringLiteral("Valor do desconto varejo máximo deve ser maior que o desconto padrão"),
                           QStringLiteral("desconto_varejo_max")};
    if (!f.descontoAtacadoMax.isZero() && f.descontoAtacadoMax <= f.descontoAtacado)
        return RecusaFicha{QStringLiteral("Erro"),
                           QStringLiteral("Valor do desconto atacado máximo deve ser maior que o desconto padrão"),
                           QStringLiteral("desconto_atacado_max")};
    return std::nullopt;
}

DatasAtualizacao datasAtualizacao(const std::optional<PrecosFicha>& gravado, const PrecosFicha& novo,
                                  const QDate& hoje)
{
    DatasAtualizacao d;
    if (!gravado || gravado->precoCusto != novo.precoCusto)
        d.atualizadoc = hoje;
    if (!gravado || gravado->precoVarejo != novo.precoVarejo)
        d.atualizadov = hoje;
    if (!gravado || gravado->precoAtacado != novo.precoAtacado)
        d.atualizadoa = hoje;
    if (!gravado || gravado->precoSite != novo.precoSite)
        d.atualizados = hoje;
    return d;
}

QString nomeFotoProduto(const QDateTime& agora, int idProduto, const QString& arquivoOrigem)
{
    return agora.toString(QStringLiteral("ddMMyyHHmmsszzz")) + QString::number(idProduto) + QLatin1Char('.')
         + QFileInfo(arquivoOrigem).suffix().toUpper();
}

QString cotacao(const QString& descricao, const QString& codigoProduto, const QString& marca,
                const Decimal& precoVarejo, bool temSimilares)
{
    const QString fim = QStringLiteral("\r\n");
    QString t = QStringLiteral("--- Cotação ---") + fim + QStringLiteral("Descrição: ") + descricao + fim
              + QStringLiteral("Código: ") + codigoProduto + fim + QStringLiteral("Marca: ") + marca + fim
              + QStringLiteral("Preço: R$") + precoVarejo.format(u"#,##0.00") + fim;
    if (!temSimilares)
        t += QStringLiteral("--------------") + fim;
    return t;
}

} // namespace kiv::registers::produtos
