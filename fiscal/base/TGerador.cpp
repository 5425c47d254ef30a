#include "fiscal/base/TGerador.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/base/TZUDaValidador.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Digits.h"

#include <QFile>

namespace kiv::fiscal {

using platform::Decimal;

namespace {

using detail::textoDoValor;
using detail::dataHoraDoValor;
using detail::dataHoraZero;
using detail::casasDecimais;

// This generator takes as numbers only int, long long, unsigned, double and text values.
std::optional<Decimal> decimalDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Short: case QMetaType::Char: case QMetaType::SChar: case QMetaType::Long:
    case QMetaType::UShort: case QMetaType::UChar: case QMetaType::Float:
        return std::nullopt;
    default:
        return detail::decimalDoValor(v);
    }
}

} // namespace

bool TGerador::comecaComEntrada(const QString& tag, const QString& lista) const
{
    // "|a|b|": each name between two bars; a trailing name without its bar is ignored.
    const QStringList partes = lista.split(QLatin1Char('|'));
    for (qsizetype i = 1; i + 1 < partes.size(); ++i)
        if (!partes[i].isEmpty() && tag.startsWith(partes[i]))
            return true;
    return false;
}

QString TGerador::identacao() const
{
    return QString(qMax(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), QLatin1Char(' '));
}

void TGerador::wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta)
{
    QString linha = Opcoes.FormatoAlerta;
    linha.replace(QLatin1String("%TAGNIVEL%"), m_tagNivel);
    linha.replace(QLatin1String("%TAG%"), TAG);
    linha.replace(QLatin1String("%ID%"), ID);
    linha.replace(QLatin1String("%MSG%"), Alerta);
    linha.replace(QLatin1String("%DESCRICAO%"), Descricao.trimmed());
    if (!Alerta.trimmed().isEmpty())
        ListaDeAlertas.append(linha);
}

void TGerador::wGrupo(const QString& TAG, const QString& ID, bool Identar)
{
    const bool fim = TAG.startsWith(QLatin1Char('/'));
    const QString tagTexto = fim ? QString(QLatin1Char('/') + Prefixo + TAG.mid(1)) : QString(Prefixo + TAG);
    gtNivel(ID);
    if (tagTexto.contains(QLatin1String("=\"")) || tagTexto.contains(QLatin1String("= \""))) {
        const qsizetype blank = tagTexto.indexOf(QLatin1Char(' '));
        const qsizetype eq = tagTexto.indexOf(QLatin1Char('='));
        const qsizetype q1 = tagTexto.indexOf(QLatin1Char('"'));
        const qsizetype q2 = tagTexto.indexOf(QLatin1Char('"'), q1 + 1);
        if (blank >= 0 && eq > blank && q2 > q1)
            gtCampo(tagTexto.mid(blank + 1, eq - blank - 1).trimmed(), tagTexto.mid(q1 + 1, q2 - q1 - 1));
    }
    if (!comecaComEntrada(tagTexto, IgnorarTagNivel)) {
        if (!fim) {
            m_tagNivel += QLatin1Char('<') + tagTexto + QLatin1Char('>');
        } else {
            const QString nome = tagTexto.mid(1);
            if (nome.startsWith(QLatin1String("det"))) {
                const qsizetype at = m_tagNivel.indexOf(QLatin1String("<det"));
                if (at >= 0)
                    m_tagNivel.truncate(at);
            } else {
                const QString marca = QLatin1Char('<') + nome + QLatin1Char('>');
                const qsizetype at = m_tagNivel.indexOf(marca);
                if (at >= 0)
                    m_tagNivel.remove(at, marca.size());
            }
        }
    }
    if (Identar && fim) {
        --Opcoes.NivelIdentacao;
        if (comecaComEntrada(tagTexto, IgnorarTagIdentacao))
            --Opcoes.NivelIdentacao;
    }
    if (Opcoes.IdentarXML)
        ArquivoFormatoXML += identacao() + QLatin1Char('<') + tagTexto + QStringLiteral(">\r\n");
    else
        ArquivoFormatoXML += QLatin1Char('<') + tagTexto + QLatin1Char('>');
    if (Identar && !fim)
        ++Opcoes.NivelIdentacao;
}

void TGerador::wCampo(TZUDaTipoCampo Tipo, const QString& IDIn, const QString& TAGIn, int min, int max,
                      int ocorrencias, const QVariant& valor, const QString& Descricao, bool ParseTextoXML,
                      const QString& AtributoIn)
{
    if (ocorrencias < 0)
        return;
    const QString ID = IDIn.trimmed();
    const QString nome = Prefixo + TAGIn.trimmed();
    QString atributo = AtributoIn.trimmed();
    const bool obrigatorio = ocorrencias == 1;
    // Occurrence 2: written only with content, a zero number counting as content.
    const bool zeroConta = ocorrencias == 2;
    using T = TZUDaTipoCampo;

    QString conteudo;
    bool vazio = false;
    switch (Tipo) {
    case T::tcStr:
        conteudo = textoDoValor(valor).trimmed();
        vazio = conteudo.isEmpty();
        break;
    case T::tcStrOrig:
        conteudo = textoDoValor(valor);
        vazio = conteudo.isEmpty();
        break;
    case T::tcNumStr:
        conteudo = textoDoValor(valor).trimmed();
        vazio = conteudo.isEmpty();
        if (conteudo.size() < min)
            conteudo = conteudo.rightJustified(min, QLatin1Char('0'));
        break;
    case T::tcInt:
    case T::tcInt64: {
        bool ok = false;
        const QString t = textoDoValor(valor).trimmed();
        conteudo = Tipo == T::tcInt ? QString::number(t.toInt(&ok)) : QString::number(t.toLongLong(&ok));
        if (!ok)
            conteudo = QStringLiteral("0");
        vazio = conteudo == QLatin1String("0") && !obrigatorio && !zeroConta;
        if (conteudo.size() < min)
            conteudo = conteudo.rightJustified(min, QLatin1Char('0'));
        break;
    }
    case T::tcEsp:
        conteudo = valor.isNull() ? QString() : textoDoValor(valor).trimmed();
        if (!SomenteDigitos(conteudo))
            wAlerta(ID, nome, Descricao, QStringLiteral("Conteúdo inválido"));
        vazio = conteudo.isEmpty();
        break;
    case T::tcDat:
    case T::tcDatCFe:
    case T::tcDatHor:
    case T::tcDatHorCFe:
    case T::tcDatVcto: {
        const QDateTime dt = dataHoraDoValor(valor);
        vazio = dataHoraZero(dt);
        if (!vazio) {
            const char* fmt = Tipo == T::tcDat ? "yyyy-MM-dd"
                              : Tipo == T::tcDatCFe ? "yyyyMMdd"
                              : Tipo == T::tcDatHor ? "yyyy-MM-ddTHH:mm:ss"
                              : Tipo == T::tcDatHorCFe ? "yyyyMMddHHmmss"
                                                       : "dd/MM/yyyy";
            conteudo = dt.toString(QLatin1String(fmt));
        }
        break;
    }
    case T::tcHor:
    case T::tcHorCFe: {
        const QDateTime dt = dataHoraDoValor(valor);
        const QTime t = dt.isValid() ? dt.time() : QTime(0, 0);
        vazio = t == QTime(0, 0);
        if (!vazio)
            conteudo = t.toString(Tipo == T::tcHor ? QStringLiteral("HH:mm:ss") : QStringLiteral("HHmmss"));
        break;
    }
    case T::tcDe1: case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10: {
        const std::optional<Decimal> d = decimalDe(valor);
        if (!d) {
            conteudo = QStringLiteral("0.00");
            vazio = !obrigatorio;
        } else {
            if (Opcoes.SuprimirDecimais && *d == d->truncate(0))
                conteudo = d->toFixed(0, Opcoes.DecimalChar, platform::RoundingMode::HalfUp);
            else
                conteudo = d->toFixed(casasDecimais(Tipo), Opcoes.DecimalChar, platform::RoundingMode::HalfUp);
            vazio = d->isZero() && !obrigatorio && !zeroConta;
        }
        if (conteudo.size() < min)
            conteudo = conteudo.rightJustified(min, QLatin1Char('0'));
        if (!Opcoes.SuprimirDecimais) {
            ++min;
            ++max;
        }
        break;
    }
    case T::tcBoolStr:
        conteudo = valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case T::tcBool:
    case T::tcDatUSA:
    case T::tcDatBol:
        break;
    }

    QString alerta;
    if (obrigatorio && vazio && min > 0)
        alerta = QStringLiteral("Nenhum valor informado");
    else if (!conteudo.isEmpty() && conteudo.size() < min)
        alerta = QStringLiteral("Tamanho menor que o mínimo permitido");
    if (conteudo.size() > max)
        alerta = QStringLiteral("Tamanho maior que o máximo permitido");
    if (!alerta.isEmpty() && alerta != QLatin1String("Nenhum valor informado") && !vazio)
        alerta += QStringLiteral(" [") + textoDoValor(valor) + QLatin1Char(']');
    wAlerta(ID, nome, Descricao, alerta);

    if (Opcoes.SomenteValidar)
        return;
    gtCampo(nome, vazio ? QString() : conteudo);
    if (!atributo.isEmpty())
        atributo.prepend(QLatin1Char(' '));
    QString elemento;
    if (obrigatorio && vazio) {
        elemento = Opcoes.TagVaziaNoFormatoResumido
                       ? QString(QLatin1Char('<') + nome + atributo + QStringLiteral("/>"))
                       : QString(QLatin1Char('<') + nome + atributo + QStringLiteral("></") + nome + QLatin1Char('>'));
    } else if (obrigatorio || !vazio) {
        const QString texto = ParseTextoXML ? TratarConteudoXml(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos,
                                                                Opcoes.QuebraLinha, !Opcoes.QuebraLinha.isEmpty())
                                            : conteudo;
        elemento = QLatin1Char('<') + nome + atributo + QLatin1Char('>') + texto + QStringLiteral("</") + nome +
                   QLatin1Char('>');
    } else {
        return;
    }
    if (Opcoes.IdentarXML)
        ArquivoFormatoXML += identacao() + elemento + QStringLiteral("\r\n");
    else
        ArquivoFormatoXML += elemento;
}

void TGerador::wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF, bool obrigatorio,
                             bool PreencheZeros)
{
    QString numero = platform::digitsOf(CNPJCPF.trimmed());
    qsizetype len = numero.size();
    if (len > 11 || len == 0) {
        if (PreencheZeros && (obrigatorio || len > 0) && len != 14) {
            numero = numero.rightJustified(14, QLatin1Char('0'), true);
            len = 14;
        }
        wCampo(TZUDaTipoCampo::tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, obrigatorio ? 1 : 0, numero);
        if (!numero.isEmpty() && !ValidarCNPJ(numero).isEmpty())
            wAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"));
    } else {
        if (PreencheZeros && len != 11) {
            numero = numero.rightJustified(11, QLatin1Char('0'), true);
            len = 11;
        }
        wCampo(TZUDaTipoCampo::tcStr, ID2, QStringLiteral("CPF"), 0, 11, obrigatorio ? 1 : 0, numero);
        if (!ValidarCPF(numero).isEmpty())
            wAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"));
    }
    if (len != 0 && len != 11 && len != 14)
        wAlerta(ID1 + QLatin1Char('-') + ID2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"),
                QStringLiteral("Conteúdo inválido"));
}

void TGerador::wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio)
{
    if (cPais != 1058) {
        wCampo(TZUDaTipoCampo::tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
        return;
    }
    const QString numero = platform::digitsOf(CNPJ);
    wCampo(TZUDaTipoCampo::tcEsp, ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, numero,
           QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJ(numero).isEmpty())
        wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
}

void TGerador::wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio)
{
    if (cPais != 1058) {
        wCampo(TZUDaTipoCampo::tcStr, ID, QStringLiteral("CPF"), 0, 0, 1, QString());
        return;
    }
    const QString numero = platform::digitsOf(CPF);
    wCampo(TZUDaTipoCampo::tcEsp, ID, QStringLiteral("CPF"), 11, 11, obrigatorio ? 1 : 0, numero,
           QStringLiteral("CPF"));
    if (!ValidarCPF(numero).isEmpty())
        wAlerta(ID, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"));
}

void TGerador::wTexto(const QString& Texto)
{
    ArquivoFormatoXML += Texto;
}

bool TGerador::SalvarArquivo(const QString& CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EZUDaException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                 .arg(CaminhoArquivo, f.errorString()));
    const QString& texto = FormatoGravacao == TpcnFormatoGravacao::fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT;
    const QByteArray bytes = ParaCodePage(texto + QStringLiteral("\r\n"));
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw EZUDaException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                 .arg(CaminhoArquivo, f.errorString()));
    return true;
}

void TGerador::gtNivel(const QString& ID)
{
    IDNivel = ID.toUpper();
    if (LayoutArquivoTXT.isEmpty() || ID.isEmpty())
        return;
    const QString marca = QLatin1Char('<') + IDNivel + QLatin1Char('>');
    for (const QString& linha : std::as_const(LayoutArquivoTXT))
        if (linha.toUpper().contains(marca))
            ArquivoFormatoTXT += linha + QLatin1Char('\r');
}

void TGerador::gtCampo(const QString& Tag, const QString& ConteudoProcessado)
{
    if (LayoutArquivoTXT.isEmpty())
        return;
    const QString marca = QLatin1Char('<') + IDNivel + QLatin1Char('>');
    const QString campo = QLatin1Char('|') + Tag.toUpper() + QChar(0x00A8);
    QStringList linhas = ArquivoFormatoTXT.split(QLatin1Char('\r'));
    for (QString& linha : linhas) {
        if (!linha.contains(marca))
            continue;
        const qsizetype at = linha.toUpper().indexOf(campo);
        if (at >= 0)
            linha.replace(at, campo.size(), QLatin1Char('|') + ConteudoProcessado);
    }
    ArquivoFormatoTXT = linhas.join(QLatin1Char('\r'));
}

void TGerador::gtAjustarRegistros(const QString& ID)
{
    if (LayoutArquivoTXT.isEmpty())
        return;
    QStringList saida;
    const QStringList linhas = ArquivoFormatoTXT.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    for (QString linha : linhas) {
        if (LayoutArquivoTXT.contains(linha) && linha.contains(QChar(0x00A8)))
            continue;
        const qsizetype id = linha.indexOf(QLatin1String("^ID^"), 1);
        if (id > 0)
            linha.replace(id, 4, ID);
        // Placeholders left unfilled become empty fields.
        qsizetype p = 0;
        while ((p = linha.indexOf(QLatin1Char('|'), p)) >= 0) {
            const qsizetype end = linha.indexOf(QChar(0x00A8), p);
            const qsizetype next = linha.indexOf(QLatin1Char('|'), p + 1);
            if (end > p && (next < 0 || end < next))
                linha.remove(p + 1, end - p);
            ++p;
        }
        const qsizetype gt = linha.indexOf(QLatin1Char('>'));
        if (gt >= 0)
            linha = linha.mid(gt + 1).trimmed();
        const qsizetype bar = linha.indexOf(QLatin1Char('|'));
        QString registro = bar >= 0 ? linha.left(bar) : linha;
        if (registro.size() > 2 && registro != QLatin1String("NOTA FISCAL") && !registro.back().isDigit()) {
            registro.back() = registro.back().toLower();
            linha = registro + (bar >= 0 ? linha.mid(bar) : QString());
        }
        saida.append(linha);
    }
    ArquivoFormatoTXT = saida.join(QStringLiteral("\r\n"));
}

} // namespace kiv::fiscal
