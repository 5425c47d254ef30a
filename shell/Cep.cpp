/*
 * Turns postal-code digits into the masked key, reads the matching row of the table cep, and
 * copies its address columns into a record's fields or a plain struct. preencheEndereco and
 * enderecoDoCep open a query of their own through abreCep, while copiaCepConsultado uses the row
 * already current in the caller's dataset. Both record-filling paths go through copiaEndereco and
 * then copia, and both test for a row before writing to the destination.
 */
#include "shell/Cep.h"

#include "platform/db/Query.h"

namespace kiv::shell {

QString chaveCep(const QString& digitos)
{
    return digitos.mid(0, 2) + u'.' + digitos.mid(2, 3) + u'-' + digitos.mid(5, 3);
}

QString digitosDaChave(const QString& chave)
{
    // Cuts by position, so the mask must be there: an unmasked "01310100" would come out as
    // "011010".
    return chave.mid(0, 2) + chave.mid(3, 3) + chave.mid(7, 3);
}

void abreCep(platform::db::Query& q, const QString& digitos)
{
    q.close();
    q.setSql(QStringLiteral("select * from cep where cep = :cep"));
    q.setParam(QStringLiteral("cep"), chaveCep(digitos));
    q.open();
}

namespace {

void copia(const platform::db::Field& origem, platform::db::Dataset& destino, const QString& campo, ValorCep modo)
{
    if (campo.isEmpty())
        return;
    platform::db::Field& alvo = destino.fieldByName(campo);
    switch (modo) {
    case ValorCep::ComoGuardado:
        alvo.setValue(origem.value());
        break;
    case ValorCep::Aparado:
        alvo.setAsString(origem.asString().trimmed());
        break;
    case ValorCep::AparadoNoTamanho:
        // Trimming comes first so that leading spaces do not use up the width; a field that
        // reports size 0 is cut at 100 characters.
        alvo.setAsString(origem.asString().trimmed().left(alvo.size() > 0 ? alvo.size() : 100));
        break;
    }
}

} // namespace

void copiaEndereco(const platform::db::Dataset& linha, platform::db::Dataset& destino, const CamposEndereco& campos,
                   ValorCep modo)
{
    copia(linha.fieldByName(QStringLiteral("endereco")), destino, campos.endereco, modo);
    copia(linha.fieldByName(QStringLiteral("bairro")), destino, campos.bairro, modo);
    copia(linha.fieldByName(QStringLiteral("cidade")), destino, campos.cidade, modo);
    copia(linha.fieldByName(QStringLiteral("uf")), destino, campos.uf, modo);
}

bool copiaCepConsultado(const platform::db::Dataset& qryCep, platform::db::Dataset& destino, CamposEndereco campos,
                        ValorCep modo)
{
    if (!qryCep.isActive() || qryCep.isEmpty())
        return false;
    const platform::db::Field* cep = qryCep.findField(QStringLiteral("cep"));
    if (!cep || cep->isNull())
        return false;
    // The trim keeps a leading space from shifting the positions digitosDaChave cuts at.
    if (!campos.cep.isEmpty())
        destino.fieldByName(campos.cep).setAsString(digitosDaChave(cep->asString().trimmed()));
    // campos is a by-value copy, so blanking the name makes copia skip the state without changing
    // the caller's mapping.
    campos.uf.clear();
    copiaEndereco(qryCep, destino, campos, modo);
    return true;
}

bool preencheEndereco(platform::db::Connection& conn, const QString& digitos, platform::db::Dataset& destino,
                      const CamposEndereco& campos, ValorCep modo)
{
    platform::db::Query q(conn);
    abreCep(q, digitos);
    if (q.isEmpty())
        return false;
    copiaEndereco(q, destino, campos, modo);
    return true;
}

std::optional<EnderecoCep> enderecoDoCep(platform::db::Connection& conn, const QString& digitos)
{
    platform::db::Query q(conn);
    abreCep(q, digitos);
    if (q.isEmpty())
        return std::nullopt;
    const auto texto = [&q](const char* coluna) { return q.fieldByName(QString::fromLatin1(coluna)).asString().trimmed(); };
    return EnderecoCep {texto("endereco"), texto("bairro"), texto("cidade"), texto("uf")};
}

} // namespace kiv::shell
