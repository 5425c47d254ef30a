#include "shell/Cep.h"

#include "platform/db/Query.h"

namespace kiv::shell {

QString chaveCep(const QString& digitos)
{
    return digitos.mid(0, 2) + u'.' + digitos.mid(2, 3) + u'-' + digitos.mid(5, 3);
}

void abreCep(platform::db::Query& q, const QString& digitos)
{
    q.close();
    q.setSql(QStringLiteral("select * from cep where cep = :cep"));
    q.setParam(QStringLiteral("cep"), chaveCep(digitos));
    q.open();
}

} // namespace kiv::shell
