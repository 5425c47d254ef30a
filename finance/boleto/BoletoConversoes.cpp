/*
 * Translates between the boleto enumerations and their fixed texts, and turns an Interleaved 2 of
 * 5 bar pattern back into digits. The enumeration functions are one-line calls into a
 * per-enumeration Tabela, which hands its two lists to the generic look-ups of the fiscal
 * namespace. The pattern reader instead cuts its input into blocks and finds each in a hash of the
 * hundred digit pairs. Tables and hash are function-local statics, built on first use and constant
 * afterwards, so no set-up call is needed.
 */
#include "finance/boleto/BoletoConversoes.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "fiscal/base/DFeCodigos.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <initializer_list>
#include <utility>

namespace kiv::finance::boleto {

namespace {

// One table as the two parallel lists the generic look-ups take.
template <typename E>
struct Tabela {
    QStringList textos;
    QVariantList valores;
    // Both lists grow in the same pass, so index i of `textos` belongs to index i of `valores`;
    // the look-ups depend on that pairing. The literals are decoded as UTF-8, which rows such as
    // "Produção" need.
    Tabela(std::initializer_list<std::pair<const char*, E>> linhas)
    {
        for (const auto& [texto, valor] : linhas) {
            textos << QString::fromUtf8(texto);
            valores << QVariant::fromValue(static_cast<int>(valor));
        }
    }
    // The look-up yields the stored ordinal as a variant, which is cast back to E. Callers must
    // test `ok`: on failure the result is still a real member, for example cjValorDia from the
    // interest table.
    E deTexto(bool& ok, const QString& s) const
    {
        return static_cast<E>(fiscal::StrToEnumeradoLista(ok, s, textos, valores).toInt());
    }
    // Wraps the ordinal as an int, just as the constructor stored it, so both sides of the
    // comparison hold the same type.
    QString paraTexto(E v) const
    {
        return fiscal::EnumeradoListaToStr(QVariant::fromValue(static_cast<int>(v)), textos, valores);
    }
};

const Tabela<TOperacao>& operacoes()
{
    // Rows need not follow the enum's order, because each carries its own value: GERA_TICKET is
    // the fifth row while tpTicket has ordinal 9. The first row matters, though, since an unknown
    // text falls back to it.
    static const Tabela<TOperacao> t{
        {"INCLUI_BOLETO", TOperacao::tpInclui},
        {"ALTERA_BOLETO", TOperacao::tpAltera},
        {"BAIXA_BOLETO", TOperacao::tpBaixa},
        {"CONSULTA_BOLETO", TOperacao::tpConsulta},
        {"GERA_TICKET", TOperacao::tpTicket},
        {"CONSULTA_BOLETO_DETALHE", TOperacao::tpConsultaDetalhe},
        {"PIX_CRIAR", TOperacao::tpPIXCriar},
        {"PIX_CANCELAR", TOperacao::tpPIXCancelar},
        {"PIX_CONSULTAR", TOperacao::tpPIXConsultar},
        {"CANCELAR_BOLETO", TOperacao::tpCancelar},
    };
    return t;
}

const Tabela<TZUDaCodigoJuros>& moras()
{
    static const Tabela<TZUDaCodigoJuros> t{
        {"VALOR_POR_DIA", TZUDaCodigoJuros::cjValorDia},
        {"TAXA_MENSAL", TZUDaCodigoJuros::cjTaxaMensal},
        {"ISENTO", TZUDaCodigoJuros::cjIsento},
        {"VALOR_MENSAL", TZUDaCodigoJuros::cjValorMensal},
        {"TAXA_DIARIA", TZUDaCodigoJuros::cjTaxaDiaria},
    };
    return t;
}

const Tabela<TZUDaCodigoNegativacao>& negativacoes()
{
    // Texts and member names do not match word for word here: DEVOLVER reads as cnNaoProtestar,
    // and plain PROTESTAR as cnProtestarCorrido, with PROTESTAR_UTEIS for working days.
    static const Tabela<TZUDaCodigoNegativacao> t{
        {"NENHUM", TZUDaCodigoNegativacao::cnNenhum},
        {"PROTESTAR", TZUDaCodigoNegativacao::cnProtestarCorrido},
        {"PROTESTAR_UTEIS", TZUDaCodigoNegativacao::cnProtestarUteis},
        {"DEVOLVER", TZUDaCodigoNegativacao::cnNaoProtestar},
        {"NEGATIVAR", TZUDaCodigoNegativacao::cnNegativar},
        {"NAO_NEGATIVAR", TZUDaCodigoNegativacao::cnNaoNegativar},
        {"CANCELAMENTO", TZUDaCodigoNegativacao::cnCancelamento},
        {"NEGATIVAR_UTEIS", TZUDaCodigoNegativacao::cnNegativarUteis},
    };
    return t;
}

const Tabela<TTipo_Pagamento>& pagamentos()
{
    static const Tabela<TTipo_Pagamento> t{
        {"ACEITA_QUALQUER_VALOR", TTipo_Pagamento::tpAceita_Qualquer_Valor},
        {"ACEITA_VALORES_ENTRE_MINIMO_MAXIMO", TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo},
        {"NAO_ACEITA_VALOR_DIVERGENTE", TTipo_Pagamento::tpNao_Aceita_Valor_Divergente},
        {"SOMENTE_VALOR_MINIMO", TTipo_Pagamento::tpSomente_Valor_Minimo},
    };
    return t;
}

const Tabela<TZUDaAceiteTitulo>& simNao()
{
    static const Tabela<TZUDaAceiteTitulo> t{
        {"S", TZUDaAceiteTitulo::atSim},
        {"N", TZUDaAceiteTitulo::atNao},
    };
    return t;
}

const Tabela<TMetodoHTTP>& metodos()
{
    static const Tabela<TMetodoHTTP> t{
        {"POST", TMetodoHTTP::htPOST},
        {"GET", TMetodoHTTP::htGET},
        {"PATCH", TMetodoHTTP::htPATCH},
        {"PUT", TMetodoHTTP::htPUT},
        {"DELETE", TMetodoHTTP::htDELETE},
    };
    return t;
}

const Tabela<TTipoAmbienteWS>& ambientes()
{
    static const Tabela<TTipoAmbienteWS> t{
        {"Produção", TTipoAmbienteWS::tawsProducao},
        {"Homologação", TTipoAmbienteWS::tawsHomologacao},
        {"SandBox", TTipoAmbienteWS::tawsSandBox},
    };
    return t;
}

// Block of five per digit pair: the first digit's bars, upper case where the second digit's
// space at that place is wide.
const QHash<QString, QString>& blocosITF25()
{
    static const QHash<QString, QString> blocos = [] {
        static constexpr std::array<const char*, 10> larguras{
            "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
        QHash<QString, QString> h;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b) {
                // For a = 1 (wnnnw) and b = 2 (nwnnw) the block becomes "wNnnW", stored with the
                // value "12". Letter and case keep the two digits' widths apart, so the hundred
                // keys are distinct.
                QString bloco;
                for (int k = 0; k < 5; ++k) {
                    const QChar barra = QLatin1Char(larguras[a][k]);
                    bloco += larguras[b][k] == 'w' ? barra.toUpper() : barra;
                }
                h.insert(bloco, QString::number(a) + QString::number(b));
            }
        return h;
    }();
    return blocos;
}

} // namespace

TOperacao StrToTipoOperacao(bool& ok, const QString& s) { return operacoes().deTexto(ok, s); }
TZUDaCodigoJuros StrToTipoMora(bool& ok, const QString& s) { return moras().deTexto(ok, s); }
TZUDaCodigoNegativacao StrToCodigoNegativacao(bool& ok, const QString& s) { return negativacoes().deTexto(ok, s); }
TTipo_Pagamento StrToTipoPagamento(bool& ok, const QString& s) { return pagamentos().deTexto(ok, s); }
TZUDaAceiteTitulo StrToSimNao(bool& ok, const QString& s) { return simNao().deTexto(ok, s); }

QString TipoOperacaoToStr(TOperacao v) { return operacoes().paraTexto(v); }
QString TipoMoraToStr(TZUDaCodigoJuros v) { return moras().paraTexto(v); }
QString TipoPagamentoToStr(TTipo_Pagamento v) { return pagamentos().paraTexto(v); }
QString SimNaoToStr(TZUDaAceiteTitulo v) { return simNao().paraTexto(v); }
QString MetodoHTTPToStr(TMetodoHTTP v) { return metodos().paraTexto(v); }
QString TipoAmbienteToStr(TTipoAmbienteWS v) { return ambientes().paraTexto(v); }

QString ConverterPadraoITF25ParaCodigoBarras(const QString& padrao)
{
    QString limpo = padrao;
    // The brackets must go before the cutting, or they would shift the block boundaries.
    limpo.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    const auto& blocos = blocosITF25();
    QString digitos;
    for (qsizetype i = 0; i + 5 <= limpo.size(); i += 5) {
        const QString bloco = limpo.mid(i, 5);
        // The match is case-sensitive, as case carries the second digit; folding the input's case
        // would destroy it.
        const auto it = blocos.constFind(bloco);
        // One unknown block abandons the whole conversion. The reported position counts blocks
        // from 1 in the text without brackets: i = 5 gives position 2.
        if (it == blocos.constEnd())
            throw EZUDaBoleto(QStringLiteral("Bloco inválido encontrado: \"%1\" na posição %2")
                                  .arg(bloco)
                                  .arg(i / 5 + 1));
        digitos += *it;
    }
    return digitos;
}

} // namespace kiv::finance::boleto
